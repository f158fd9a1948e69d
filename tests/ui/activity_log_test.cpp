/*
 * Checks how appendLogLine writes a UiTextMessage into a rich edit pane. Each line is a timestamp
 * from the platform clock, a line break, a blank, the text and CRLF, kept as one formatted run
 * whose colour follows the message's red flag. The fixture drives a simulated machine whose clock
 * is pinned to a known start, and a recording pane that keeps the text, the runs and the scroll
 * calls. Clear requests, empty and multi-line texts, and a null pane are covered too.
 */
#include <gtest/gtest.h>

#include "ui/main_window/activity_log.h"
#include "platform/sim/sim_machine.h"
#include "toolkit/headless/recording_rich_edit.h"

namespace pos {
namespace {

class ActivityLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every timestamp below starts from 09:05:03.042. Setting startTick to the current tick
        // makes elapsed time zero until a test sleeps.
        machine.clock.start = LocalTime{2026, 12, 0, 13, 9, 5, 3, 42};
        machine.clock.startTick = machine.clock.tick;
    }
    void append(const std::wstring& text, bool red = false, bool clear = false) {
        appendLogLine(&pane, UiTextMessage{text, static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(clear), 1},
                      machine.platform().clock);
    }
    sim::SimMachine machine;
    tk::RecordingRichEdit pane;
};

TEST_F(ActivityLogTest, LineIsTimestampBreakBlankTextAndCrLf) {
    append(L"Start copy files");
    EXPECT_EQ(pane.text(), L"09:05:03.042:\n Start copy files\r\n");
    // Each appended line scrolls the pane once.
    EXPECT_EQ(pane.scrollCount(), 1);
    EXPECT_EQ(pane.lastScfFlags(), 3u);
    const auto runs = pane.runs();
    ASSERT_EQ(runs.size(), 1u);
    const tk::CharFormat& f = runs[0].format;
    EXPECT_EQ(f.mask, 0xE0000007u);  // bold, italic, underline, colour, face, size
    EXPECT_EQ(f.effects, 0u);
    EXPECT_EQ(f.heightTwips, 240);
    EXPECT_TRUE(f.faceName.empty());
}

TEST_F(ActivityLogTest, RedAndBlackLinesKeepTheirOwnColours) {
    append(L"Copying file failed", true);
    // Advancing the simulated clock by 1500 ms turns 03.042 into 04.542 in the second timestamp.
    machine.platform().clock.sleep(1500);
    append(L"File copy completed");
    const auto runs = pane.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].color, 0x0000FFu);
    EXPECT_EQ(runs[0].text, L"09:05:03.042:\n Copying file failed\r\n");
    EXPECT_EQ(runs[1].color, 0u);
    EXPECT_EQ(runs[1].text, L"09:05:04.542:\n File copy completed\r\n");
}

TEST_F(ActivityLogTest, ClearEmptiesThePaneWithoutATimestamp) {
    append(L"old line");
    // With the clear flag set the text is not written, and the earlier line goes too.
    append(L"ignored", false, true);
    EXPECT_EQ(pane.text(), L"");
}

TEST_F(ActivityLogTest, EmptyAndMultiLineTexts) {
    // An empty text still gets the break, the blank and CRLF, yet the expected pane has no
    // timestamp before it.
    append(L"");
    EXPECT_EQ(pane.text(), L"\n \r\n");
    // Inner line breaks are kept as they are, under a single timestamp.
    append(L"Printer installation information:\nDriver name:RX-POS58");
    EXPECT_EQ(pane.text(), L"\n \r\n09:05:03.042:\n Printer installation information:\nDriver name:RX-POS58\r\n");
}

TEST_F(ActivityLogTest, MissingPaneIgnoresTheRequest) {
    append(L"kept");
    appendLogLine(nullptr, UiTextMessage{L"x", 0, 0, 1}, machine.platform().clock);
    appendLogLine(nullptr, UiTextMessage{L"", 0, 1, 1}, machine.platform().clock);
    // Neither the line nor the clear reaches the pane that exists.
    EXPECT_EQ(pane.text(), L"09:05:03.042:\n kept\r\n");
    EXPECT_EQ(pane.scrollCount(), 1);
}

}  // namespace
}  // namespace pos

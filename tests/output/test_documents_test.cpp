// The test documents byte for byte, against expectations written out here
// from the printers' command sets (GBK spelled as hex), with a fixed clock.
#include <gtest/gtest.h>

#include <string>

#include "app/app_context.h"
#include "output/test_documents.h"
#include "platform/sim/sim_machine.h"
#include "toolkit/headless/recording_message_boxes.h"
#include "ui/window_messages.h"

namespace pos {
namespace {

// Bytes from "B2 E2 CA D4".
std::string gbk(const char* hexPairs) {
    std::string out;
    // Each pair of hex digits becomes one byte through std::stoi in base 16, and spaces are
    // skipped, so "B2 E2" and "B2E2" give the same two bytes; the input must hold whole pairs.
    for (const char* p = hexPairs; *p;) {
        if (*p == ' ') { ++p; continue; }
        out.push_back(static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return out;
}

std::string bytesOf(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Equality with the first differing offset in the message.
::testing::AssertionResult sameBytes(const std::string& expected, const std::string& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    // i stops at the first mismatch or at the end of the shorter string, so when one is a prefix
    // of the other the reported byte is the shorter size: sizes 5 and 7 with equal first five
    // bytes report byte 5.
    std::size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
    return ::testing::AssertionFailure() << "sizes " << expected.size() << " / " << actual.size()
                                         << ", first difference at byte " << i;
}

// In ESC/POS terms, ESC @ resets the printer. kBig sets double width and height with GS ! 0x11 and
// centres with ESC a 1, and kSmall undoes both. kFeed feeds 0x78 dot rows with ESC J, and kCut is
// GS V 1.
const std::string kInit = "\x1B\x40";
const std::string kBig = std::string("\x1D\x21\x11", 3) + "\x1B\x61\x01";
// The explicit length 3 is needed because the literal holds a zero byte; without it the
// constructor stops at the zero and keeps only two bytes.
const std::string kSmall = std::string("\x1B\x61\x00", 3) + std::string("\x1D\x21\x00", 3);
const std::string kFeed = "\x1B\x4A\x78";
const std::string kCut = "\x1D\x56\x01";
// One zero byte: every expectation in this file ends with it, and models without a document get it
// alone.
const std::string kZero(1, '\0');

// Sixteen "- " pairs make 32 characters, or 34 bytes with CRLF; the 80 mm rule is 48 dashes plus
// CRLF, 50 bytes.
std::string rule58() {
    std::string r;
    for (int i = 0; i < 16; ++i) r += "- ";
    return r + "\r\n";
}
std::string rule80() { return std::string(48, '-') + "\r\n"; }

struct Body {
    std::string title, header, items, totals;
};

// The narrow form starts with two resets and the wide one with one. The title is printed big and
// centred, with one rule above it and two below. Only the wide form cuts after the feed, and both
// forms end with the zero byte.
std::string receipt(bool wide, const Body& b, const std::string& timeLine) {
    const std::string rule = wide ? rule80() : rule58();
    std::string r = wide ? kInit : kInit + kInit;
    r += rule + kBig + b.title + kSmall + rule + rule + b.header + rule + b.items + rule + b.totals + rule + timeLine +
         kFeed;
    if (wide) r += kCut;
    return r + kZero;
}

// Titles end in a bare LF, not CRLF. A name too long for its column stands alone on its line, and
// its quantity and price follow on the next line under their columns.
const Body kEnglish58{"Ticket 58\n", "Product           QTY    Price\r\n",
                      "Champion platter   1    330.00\r\n"
                      "Salt Pepper Beer Shrimp\r\n"
                      "                   1    128.00\r\n"
                      "Hot Pot            1    104.00\r\n",
                      "Total amount            562.00\r\n"
                      "Discount                0.00\r\n"
                      "Total Pay               562.00\r\n"};

const Body kEnglish80{"Ticket 80\n", "Product            QTY     UnitPrice    Total\r\n",
                      "Champion platter   1       330.00       330.00\r\n"
                      "Salt Pepper Beer Shrimp\r\n"
                      "                   1       128.00       128.00\r\n"
                      "Hot Pot            1       104.00       104.00\r\n",
                      "Total amount                            562.00\r\n"
                      "Discount                                0.00\r\n"
                      "Total Pay                               562.00\r\n"};

// The long item's name line, shared by the Chinese receipts of both widths; each body follows it
// with its own quantity line.
const std::string kShrimpCn = gbk("B6 C0 BC D2 D1 CE BD B7 C6 A1 BE C6 CF BA") + "(" + gbk("B3 AC B4 F3 B7 DD") + ")\r\n";

Body chinese58() {
    // The runs of spaces between the GBK texts and the numbers are part of the expectation and
    // must match the builder's padding byte for byte.
    return Body{gbk("B2 E2 CA D4 35 38 D0 A1 C6 B1") + "\n",
                gbk("C9 CC C6 B7 C3 FB B3 C6") + "          " + gbk("CA FD C1 BF") + "  " + gbk("BC DB B8 F1") + "\r\n",
                gbk("B9 DA BE FC B4 F3 C6 B4 C5 CC") + "        1" + gbk("B7 DD") + "   330.00\r\n" + kShrimpCn +
                    "                  1" + gbk("B7 DD") + "   128.00\r\n" + gbk("C4 CF D1 F3 BB F0 B9 F8") +
                    "          1" + gbk("B7 DD") + "   104.00\r\n",
                gbk("BA CF BC C6 BD F0 B6 EE") + "                562.00\r\n" +
                    gbk("B5 A5 BC DB D5 DB BF DB BD F0 B6 EE") + "            0.00\r\n" +
                    gbk("BD F0 B6 EE D0 A1 BC C6") + "                562.00\r\n"};
}

Body chinese80() {
    return Body{gbk("B2 E2 CA D4 38 30 D0 A1 C6 B1") + "\n",
                gbk("C9 CC C6 B7 C3 FB B3 C6") + "          " + gbk("CA FD C1 BF") + "     " + gbk("B5 A5 BC DB") +
                    "     " + gbk("D7 DC BC DB") + "\r\n",
                gbk("B9 DA BE FC B4 F3 C6 B4 C5 CC") + "        1" + gbk("B7 DD") + "      330.00   330.00\r\n" +
                    kShrimpCn + "                  1" + gbk("B7 DD") + "      128.00   128.00\r\n" +
                    gbk("C4 CF D1 F3 BB F0 B9 F8") + "          1" + gbk("B7 DD") + "      104.00   104.00\r\n",
                gbk("BA CF BC C6 BD F0 B6 EE") + "                  562.00\r\n" +
                    gbk("B5 A5 BC DB D5 DB BF DB BD F0 B6 EE") + "              0.00\r\n" +
                    gbk("BD F0 B6 EE D0 A1 BC C6") + "                  562.00\r\n"};
}

// Both time lines end in an empty line. Only the label before the colon differs; the stamp itself
// is ASCII digits in both languages.
const std::string kTimeEn = "Print time:2026-03-07 09:05:03\r\n\r\n";
const std::string kTimeCn = gbk("B4 F2 D3 A1 CA B1 BC E4 3A") + "2026-03-07 09:05:03\r\n\r\n";

// The TSPL page for model 11. In text(), the fields after the position are the font, rotation 0,
// and x and y multipliers of 1. box() fixes the left edge at 285 and the thickness at 1, so
// box("70, 315, 100") gives BOX 285, 70, 315, 100, 1, a 30-dot square. The five rows step down by
// 40 dots, each holding a box, a mark at x 290 inside it and a text at x 335.
std::string label() {
    const std::string tick = gbk("A1 CC");
    const std::string fang = gbk("B7 C0");
    auto text = [](const std::string& at, const std::string& what) {
        return "TEXT " + at + ", \"TSS24.BF2\", 0, 1, 1, \"" + what + "\"\r\n";
    };
    auto box = [](const std::string& at) { return "BOX 285, " + at + ", 1\r\n"; };
    return "SIZE 60 mm, 40 mm\r\n"
           "DIRECTION 1\r\n"
           "REFERENCE 0, 0\r\n"
           "GAP 2 mm, 2\r\n"
           "SPEED 8\r\n"
           "DENSITY 8\r\n"
           "CLS\r\n" +
           text("149, 10", gbk("D3 C5 D6 CA B2 BB B8 C9 BD BA B1 EA C7 A9 D6 BD")) + "BAR 60, 38, 360, 4\r\n" +
           "QRCODE 80, 70, L, 7, A, 0, 1, 7, \"teststring\"\r\n" + text("100, 230", "12345678") +
           box("70, 315, 100") + text("290, 65", tick) + text("335, 70", fang + gbk("CB AE")) +
           box("110, 315, 140") + text("290, 105", tick) + text("335, 110", fang + gbk("D3 CD")) +
           box("150, 315, 180") + text("290, 145", tick) + text("335, 150", fang + gbk("B9 CE B2 C1")) +
           box("190, 315, 220") + text("290, 185", tick) + text("335, 190", fang + gbk("BE C6 BE AB")) +
           box("230, 315, 260") + text("290, 225", tick) + text("335, 230", fang + "PVC") + "PRINT 1, 1\r\n" + kZero;
}

class TestDocumentsTest : public ::testing::Test {
protected:
    TestDocumentsTest() {
        // The clock is set under the machine's mutex. Making startTick equal the current tick
        // means no time has elapsed, so the documents print exactly start. The fourth field, not
        // the third, is the day the time lines show.
        std::lock_guard lock(machine.mutex);
        machine.clock.start = LocalTime{2026, 3, 6, 7, 9, 5, 3, 0};
        machine.clock.startTick = machine.clock.tick;
    }
    std::vector<std::uint8_t> build(int model, ReceiptLanguage language) {
        std::vector<std::uint8_t> out{1, 2, 3};  // a previous document is replaced
        BuildTestDocumentBytes(out, model, language, machine.platform().clock);
        return out;
    }
    sim::SimMachine machine;
};

TEST_F(TestDocumentsTest, ReceiptsMatchByteForByteInBothWidthsAndLanguages) {
    struct Case {
        int model;
        ReceiptLanguage language;
        std::string expected;
        std::size_t size;  // without the trailing zero
    };
    // Model 6 is checked against the 58 mm expectation and model 7 against the 80 mm one, each in
    // both languages.
    const Case cases[] = {
        {6, ReceiptLanguage::English, receipt(false, kEnglish58, kTimeEn), 514},
        {6, ReceiptLanguage::Chinese, receipt(false, chinese58(), kTimeCn), 510},
        {7, ReceiptLanguage::English, receipt(true, kEnglish80, kTimeEn), 722},
        {7, ReceiptLanguage::Chinese, receipt(true, chinese80(), kTimeCn), 661},
    };
    for (const auto& c : cases) {
        // Failures are labelled with the model times ten plus the language's enum value, so model
        // 7 gives 70 plus that value; labels stay distinct while the value is below ten.
        SCOPED_TRACE(c.model * 10 + static_cast<int>(c.language));
        ASSERT_EQ(c.expected.size(), c.size + 1);  // the expectation itself has the documented size
        EXPECT_TRUE(sameBytes(c.expected, bytesOf(build(c.model, c.language))));
    }
}

TEST_F(TestDocumentsTest, TimeLineFollowsTheClockWithAnUnpaddedYear) {
    // Three hours and 61 seconds, 10,861,000 ms, added to the start time of 09:05:03 give
    // 12:06:04.
    machine.platform().clock.sleep(3 * 3600 * 1000 + 61 * 1000);  // 12:06:04
    const std::string doc = bytesOf(build(6, ReceiptLanguage::English));
    // Searching for the line together with the ESC J that follows shows that the time line is
    // still the last thing before the feed.
    EXPECT_NE(doc.find("Print time:2026-03-07 12:06:04\r\n\r\n\x1B\x4A\x78"), std::string::npos);
}

TEST_F(TestDocumentsTest, LabelIsTheSameTsplPageInEitherLanguage) {
    const std::string expected = label();
    ASSERT_EQ(expected.size(), 848u);
    // One expectation serves both builds, so the language setting has no effect on the label.
    EXPECT_TRUE(sameBytes(expected, bytesOf(build(11, ReceiptLanguage::English))));
    EXPECT_TRUE(sameBytes(expected, bytesOf(build(11, ReceiptLanguage::Chinese))));
}

TEST_F(TestDocumentsTest, ModelsWithoutADocumentGetTheZeroByteAlone) {
    // Models 0 to 3 and 8 to 10 have no document. Both builders are handed non-empty buffers, so a
    // result of one zero byte also shows that the old contents are dropped.
    for (int model : {0, 1, 2, 3, 8, 9, 10}) {
        EXPECT_EQ(build(model, ReceiptLanguage::English), std::vector<std::uint8_t>{0}) << model;
        std::vector<std::uint8_t> self{9, 9};
        BuildSelfTestBytes(self, model);
        EXPECT_EQ(self, std::vector<std::uint8_t>{0}) << model;
    }
}

TEST_F(TestDocumentsTest, SelfTestCommands) {
    std::vector<std::uint8_t> out;
    // out is reused across the calls without clearing, so each call must replace what the previous
    // one left.
    BuildSelfTestBytes(out, 11);
    EXPECT_EQ(bytesOf(out), std::string("SELFTEST\r\n") + kZero);
    for (int model : {6, 7}) {
        BuildSelfTestBytes(out, model);
        // Both receipt widths get the same four-byte command.
        EXPECT_EQ(out, (std::vector<std::uint8_t>{0x1F, 0x11, 0x04, 0x00})) << model;
    }
}

// The context picks the receipt language from the registered entry of its
// language id; the send itself is left out (no port selected).
TEST_F(TestDocumentsTest, ContextBuildsReceiptsInTheLanguageOfItsRegisteredEntry) {
    tk::ResourceManager resources;
    tk::RecordingMessageBoxes boxes;
    AppContext context(AppServices{machine.platform(), resources, kWindowMessageView});
    context.languages.emplace(kLangChinese, LanguageEntry{kLangChinese, L"lan_cn.xml"});
    context.languages.emplace(kLangEnglish, LanguageEntry{kLangEnglish, L"lan_en.xml"});
    context.settings.listModelId = 6;
    // Only the numbers decide the time line: 2052 gives the Chinese one, while 1033 and 1041 both
    // give the English one.
    const std::pair<LangId, std::string> cases[] = {{2052, kTimeCn}, {1033, kTimeEn}, {1041, kTimeEn}};
    for (const auto& [language, timeLine] : cases) {
        context.languageId = language;
        // With port -1 the build returns false, yet testData still holds the document, which the
        // next check reads.
        EXPECT_FALSE(context.buildTestDocument(-1, boxes));
        EXPECT_NE(bytesOf(context.testData).find(timeLine), std::string::npos) << language;
    }
    context.settings.listModelId = 11;
    EXPECT_FALSE(context.buildSelfTest(-1, boxes));
    EXPECT_EQ(bytesOf(context.testData), std::string("SELFTEST\r\n") + kZero);
    // No message box was shown and no device was opened: the documents were built but never sent.
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(machine.deviceIo.openedPaths.empty());
}

}  // namespace
}  // namespace pos

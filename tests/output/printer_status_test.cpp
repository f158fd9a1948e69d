// The status answers of receipt (ESC/POS DLE EOT n) and label (TSPL ESC ! ?)
// printers: which bytes are status bytes, what each bit means, which
// condition wins when several are reported, and the short conversation that
// asks them.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "output/printer_status.h"

namespace pos {
namespace {

using S = PrinterState;
using Bytes = std::vector<std::uint8_t>;

TEST(PrinterStatusTest, OnlyASingleByteWithTheFixedBitsIsAnEscPosAnswer) {
    const struct {
        Bytes answer;
        bool status;
    } cases[] = {
        {{0x12}, true},  {{0x7E}, true},  {{0x16}, true},
        {{}, false},                       // nothing came
        {{0x12, 0x12}, false},             // two answers where one was asked
        {{0x13}, false},                   // bit 0 set
        {{0x10}, false},                   // bit 1 clear
        {{0x02}, false},                   // bit 4 clear
        {{0x92}, false},                   // bit 7 set
        {{0x00}, false}, {{0xFF}, false},  // a TSPL "ready", all ones
    };
    for (const auto& c : cases) {
        const auto b = escpos::answerByte(c.answer);
        EXPECT_EQ(b.has_value(), c.status) << testing::PrintToString(c.answer);
        if (b) {
            EXPECT_EQ(*b, c.answer[0]);
        }
    }
}

TEST(PrinterStatusTest, EscPosBitsDecodeToTheMostSeriousCondition) {
    using O = std::optional<std::uint8_t>;
    const struct {
        std::uint8_t printer;
        O offline, error, paper;
        S state;
    } cases[] = {
        {0x12, 0x12, {}, 0x12, S::Ready},
        {0x12, {}, {}, {}, S::Ready},                 // only n = 1 answered
        {0x16, 0x12, {}, 0x12, S::Ready},             // drawer pin high: no state of the printer
        {0x1A, 0x12, {}, 0x12, S::Offline},           // offline, no cause given
        {0x1A, 0x16, {}, 0x12, S::CoverOpen},         // n = 2 bit 2
        {0x1A, 0x1A, {}, 0x12, S::FeedButton},        // n = 2 bit 3
        {0x1A, 0x32, {}, 0x12, S::PaperEnd},          // n = 2 bit 5
        {0x1A, 0x52, {}, 0x12, S::OtherError},        // n = 2 bit 6, cause unknown
        {0x1A, 0x52, 0x16, 0x12, S::RecoverableError},      // n = 3 bit 2
        {0x1A, 0x52, 0x1A, 0x12, S::CutterError},           // n = 3 bit 3
        {0x1A, 0x52, 0x32, 0x12, S::UnrecoverableError},    // n = 3 bit 5
        {0x1A, 0x52, 0x52, 0x12, S::AutoRecoverableError},  // n = 3 bit 6
        {0x12, 0x12, {}, 0x1E, S::PaperNearEnd},      // n = 4 bits 2 and 3
        {0x12, 0x12, {}, 0x16, S::PaperNearEnd},      // one near-end bit is enough
        {0x12, 0x12, {}, 0x72, S::PaperEnd},          // n = 4 bits 5 and 6
        {0x1A, 0x32, {}, 0x7E, S::PaperEnd},
        // Several at once: the one that stops the printer first.
        {0x1A, 0x36, {}, 0x7E, S::CoverOpen},
        {0x1A, 0x76, 0x3A, 0x7E, S::UnrecoverableError},
        {0x1A, 0x56, 0x1A, 0x12, S::CutterError},
        {0x1A, 0x56, 0x56, 0x12, S::CoverOpen},
    };
    for (const auto& c : cases) {
        escpos::StatusBytes b{c.printer, c.offline, c.error, c.paper};
        EXPECT_EQ(escpos::decode(b), c.state) << std::hex << int(c.printer) << " " << int(c.offline.value_or(0))
                                              << " " << int(c.error.value_or(0)) << " " << int(c.paper.value_or(0));
    }
}

TEST(PrinterStatusTest, TsplAnswerIsOneByteOfConditionBits) {
    const struct {
        Bytes answer;
        S state;
    } cases[] = {
        {{0x00}, S::Ready},      {{0x01}, S::HeadOpen},  {{0x02}, S::PaperJam},   {{0x04}, S::PaperEnd},
        {{0x08}, S::RibbonOut},  {{0x10}, S::Paused},    {{0x20}, S::Printing},   {{0x40}, S::CoverOpen},
        {{0x80}, S::OtherError}, {{0x05}, S::HeadOpen},  {{0x24}, S::PaperEnd},   {{0x88}, S::RibbonOut},
        {{}, S::InvalidAnswer},  {{0x00, 0x00}, S::InvalidAnswer}, {{'O', 'K', '\r', '\n'}, S::InvalidAnswer},
    };
    for (const auto& c : cases) EXPECT_EQ(tspl::decode(c.answer), c.state) << testing::PrintToString(c.answer);
}

// A printer scripted per request: an answer, silence (no entry) or a link
// that fails to send.
class ScriptedLink final : public StatusLink {
public:
    std::map<Bytes, Bytes> answers;
    bool failing = false;
    std::vector<Bytes> asked;

    StatusExchange exchange(std::span<const std::uint8_t> request, std::span<std::uint8_t> answer,
                            std::uint32_t limitMs) noexcept override {
        EXPECT_EQ(limitMs, kStatusAnswerLimitMs);
        asked.emplace_back(request.begin(), request.end());
        if (failing) return {StatusExchange::Outcome::Failed, 0};
        const auto it = answers.find(asked.back());
        if (it == answers.end() || it->second.empty()) return {StatusExchange::Outcome::Silent, 0};
        const std::size_t n = std::min(answer.size(), it->second.size());
        std::copy_n(it->second.begin(), n, answer.begin());
        return {StatusExchange::Outcome::Answered, n};
    }
};

const Bytes kN1{0x10, 0x04, 0x01}, kN2{0x10, 0x04, 0x02}, kN3{0x10, 0x04, 0x03}, kN4{0x10, 0x04, 0x04};

TEST(PrinterStatusTest, EscPosConversationAsksTheErrorCauseOnlyWhenAnErrorIsReported) {
    ScriptedLink ready;
    ready.answers = {{kN1, {0x12}}, {kN2, {0x12}}, {kN3, {0x12}}, {kN4, {0x12}}};
    EXPECT_EQ(AskPrinterStatus(ready, StatusQuery::EscPos), S::Ready);
    EXPECT_EQ(ready.asked, (std::vector<Bytes>{kN1, kN2, kN4}));

    ScriptedLink cutter;
    cutter.answers = {{kN1, {0x1A}}, {kN2, {0x52}}, {kN3, {0x1A}}, {kN4, {0x12}}};
    EXPECT_EQ(AskPrinterStatus(cutter, StatusQuery::EscPos), S::CutterError);
    EXPECT_EQ(cutter.asked, (std::vector<Bytes>{kN1, kN2, kN3, kN4}));
}

TEST(PrinterStatusTest, SilenceGarbageAndFailuresAreNeverTakenForAState) {
    const struct {
        std::map<Bytes, Bytes> answers;
        bool failing;
        S state;
        std::size_t asked;
    } cases[] = {
        {{}, false, S::NoAnswer, 1},                                        // silent from the start
        {{{kN1, {0xFF}}}, false, S::InvalidAnswer, 1},                      // wrong fixed bits
        {{{kN1, {0x12, 0x12}}}, false, S::InvalidAnswer, 1},                // more than one byte
        {{{kN1, {0x12}}, {kN2, {0x12}}, {kN4, {0x00}}}, false, S::InvalidAnswer, 3},  // garbage later
        {{{kN1, {0x12}}, {kN4, {0x72}}}, false, S::PaperEnd, 3},            // n = 2 silent: unknown part
        {{{kN1, {0x1A}}}, false, S::Offline, 3},                            // only n = 1 understood
        {{}, true, S::RequestFailed, 1},
    };
    for (const auto& c : cases) {
        ScriptedLink link;
        link.answers = c.answers;
        link.failing = c.failing;
        EXPECT_EQ(AskPrinterStatus(link, StatusQuery::EscPos), c.state) << stateName(c.state);
        EXPECT_EQ(link.asked.size(), c.asked) << stateName(c.state);
    }
}

TEST(PrinterStatusTest, TsplConversationIsOneRequest) {
    const Bytes request{0x1B, 0x21, 0x3F};
    for (const auto& [answer, state] : std::vector<std::pair<Bytes, S>>{
             {{0x00}, S::Ready}, {{0x04}, S::PaperEnd}, {{}, S::NoAnswer}, {{0x12, 0x34}, S::InvalidAnswer}}) {
        ScriptedLink link;
        if (!answer.empty()) link.answers = {{request, answer}};
        EXPECT_EQ(AskPrinterStatus(link, StatusQuery::Tspl), state);
        EXPECT_EQ(link.asked, std::vector<Bytes>{request});
    }
    ScriptedLink none;
    EXPECT_EQ(AskPrinterStatus(none, StatusQuery::None), S::NotSupported);
    EXPECT_TRUE(none.asked.empty());
}

}  // namespace
}  // namespace pos

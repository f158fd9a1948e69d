/*
 * Maps each PrinterState to a sentence id and log name through one table. It also decodes ESC/POS
 * and TSPL status bytes and runs the request conversation over a StatusLink. On ESC/POS, a first
 * answer that is not a status byte ends the exchange. Otherwise the offline cause, the error cause
 * (only when an error is flagged) and the paper sensor are asked before escpos::decode ranks the
 * bits. TSPL is a single exchange decoded from one byte.
 */
#include "output/printer_status.h"

#include <array>
#include <iterator>

namespace pos {
namespace {

struct StateInfo {
    PrinterState state;
    std::wstring_view textId;
    std::string_view name;
};

// Rows follow the order of the states' codes, which everyPrinterState returns as is. A state
// without a row would make infoOf fall back to the first row.
constexpr StateInfo kStates[] = {
    {PrinterState::Ready, L"tip.statusready", "ready"},
    {PrinterState::PaperNearEnd, L"tip.statuspapernearend", "paper-near-end"},
    {PrinterState::Printing, L"tip.statusprinting", "printing"},
    {PrinterState::Offline, L"tip.statusoffline", "offline"},
    {PrinterState::CoverOpen, L"tip.statuscoveropen", "cover-open"},
    {PrinterState::PaperEnd, L"tip.statuspaperend", "paper-end"},
    {PrinterState::FeedButton, L"tip.statusfeedbutton", "feed-button"},
    {PrinterState::RecoverableError, L"tip.statusrecoverableerror", "recoverable-error"},
    {PrinterState::CutterError, L"tip.statuscuttererror", "cutter-error"},
    {PrinterState::UnrecoverableError, L"tip.statusunrecoverableerror", "unrecoverable-error"},
    {PrinterState::AutoRecoverableError, L"tip.statusautorecoverableerror", "auto-recoverable-error"},
    {PrinterState::HeadOpen, L"tip.statusheadopen", "head-open"},
    {PrinterState::PaperJam, L"tip.statuspaperjam", "paper-jam"},
    {PrinterState::RibbonOut, L"tip.statusribbonout", "ribbon-out"},
    {PrinterState::Paused, L"tip.statuspaused", "paused"},
    {PrinterState::OtherError, L"tip.statusothererror", "other-error"},
    {PrinterState::NoAnswer, L"tip.statusnoanswer", "no-answer"},
    {PrinterState::InvalidAnswer, L"tip.statusinvalidanswer", "invalid-answer"},
    {PrinterState::NoAnswerExpected, L"tip.statusnoanswerexpected", "no-answer-expected"},
    {PrinterState::RequestFailed, L"tip.statusrequestfailed", "request-failed"},
    {PrinterState::NotSupported, L"tip.statusnotsupported", "not-supported"},
};

const StateInfo& infoOf(PrinterState state) noexcept {
    for (const auto& info : kStates)
        if (info.state == state) return info;
    return kStates[0];  // unreachable: every state is listed
}

constexpr bool has(std::uint8_t b, std::uint8_t mask) noexcept { return (b & mask) != 0; }

}  // namespace

std::span<const PrinterState> everyPrinterState() noexcept {
    // Built once, on the first call, from the table's states.
    static const auto states = [] {
        std::array<PrinterState, std::size(kStates)> all{};
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = kStates[i].state;
        return all;
    }();
    return states;
}

bool printerStateIsGood(PrinterState state) noexcept {
    return state == PrinterState::Ready || state == PrinterState::PaperNearEnd || state == PrinterState::Printing ||
           state == PrinterState::NoAnswerExpected;
}

std::wstring_view statusTextId(PrinterState state) noexcept { return infoOf(state).textId; }

std::string_view stateName(PrinterState state) noexcept { return infoOf(state).name; }

namespace escpos {

std::optional<std::uint8_t> answerByte(std::span<const std::uint8_t> answer) noexcept {
    // A reply of zero or several bytes gives nothing. So does a byte failing isStatusByte: for
    // 0x00, 0x00 & 0x93 is 0, not 0x12.
    if (answer.size() != 1 || !isStatusByte(answer[0])) return std::nullopt;
    return answer[0];
}

PrinterState decode(const StatusBytes& s) noexcept {
    // Error cause (n = 3), asked only when the offline cause reports an error.
    const std::uint8_t error = s.errorCause.value_or(0x12);
    const std::uint8_t offline = s.offlineCause.value_or(0x12);
    const std::uint8_t paper = s.paperSensor.value_or(0x12);
    // The most serious check comes first and the first set bit decides. For example, offline 0x16
    // (0x04 set) with paper 0x72 (0x60 set) gives CoverOpen, not PaperEnd.
    if (has(error, 0x20)) return PrinterState::UnrecoverableError;
    if (has(error, 0x08)) return PrinterState::CutterError;
    if (has(offline, 0x04)) return PrinterState::CoverOpen;
    if (has(offline, 0x20) || has(paper, 0x60)) return PrinterState::PaperEnd;
    if (has(error, 0x04)) return PrinterState::RecoverableError;
    if (has(error, 0x40)) return PrinterState::AutoRecoverableError;
    if (has(offline, 0x40)) return PrinterState::OtherError;  // an error without a known cause
    if (has(offline, 0x08)) return PrinterState::FeedButton;
    // This is the printer-status offline bit when none of the causes above was reported.
    if (has(s.printer, 0x08)) return PrinterState::Offline;
    // Either near-end bit of the roll sensor, 0x04 or 0x08, counts.
    if (has(paper, 0x0C)) return PrinterState::PaperNearEnd;
    return PrinterState::Ready;
}

}  // namespace escpos

namespace tspl {

PrinterState decode(std::span<const std::uint8_t> answer) noexcept {
    // Unlike ESC/POS, any single byte is accepted; only the length is checked.
    if (answer.size() != 1) return PrinterState::InvalidAnswer;
    const std::uint8_t b = answer[0];
    // For example, 0x41 (both head and cover bits) gives HeadOpen.
    if (has(b, 0x01)) return PrinterState::HeadOpen;
    if (has(b, 0x40)) return PrinterState::CoverOpen;
    if (has(b, 0x02)) return PrinterState::PaperJam;
    if (has(b, 0x04)) return PrinterState::PaperEnd;
    if (has(b, 0x08)) return PrinterState::RibbonOut;
    if (has(b, 0x80)) return PrinterState::OtherError;
    if (has(b, 0x10)) return PrinterState::Paused;
    if (has(b, 0x20)) return PrinterState::Printing;
    // All eight bits are tested above, so only 0x00 reaches Ready.
    return PrinterState::Ready;
}

}  // namespace tspl

namespace {

// Status means a status byte came back, Silent that nothing did, Invalid that bytes came that are
// no single status byte, and Failed that the request was not sent.
enum class Asked { Status, Silent, Invalid, Failed };

// One DLE EOT request and its answer byte.
Asked askEscPos(StatusLink& link, int n, std::uint32_t limitMs, std::uint8_t& out) noexcept {
    std::uint8_t buffer[kStatusAnswerBuffer];
    // n runs from 1 to 4 and indexes the request table from 0.
    const StatusExchange r = link.exchange(escpos::kStatusRequest[n - 1], buffer, limitMs);
    if (r.outcome == StatusExchange::Outcome::Failed) return Asked::Failed;
    // An Answered exchange that carries zero bytes is treated as silence.
    if (r.outcome == StatusExchange::Outcome::Silent || r.bytes == 0) return Asked::Silent;
    // The count is clamped to the buffer in case the link reports more than it could store.
    const std::size_t got = r.bytes < sizeof buffer ? r.bytes : sizeof buffer;
    const auto byte = escpos::answerByte(std::span<const std::uint8_t>(buffer, got));
    if (!byte) return Asked::Invalid;
    out = *byte;
    return Asked::Status;
}

PrinterState askEscPosPrinter(StatusLink& link, std::uint32_t limitMs) noexcept {
    escpos::StatusBytes s;
    // Nothing more is asked unless this first answer is a status byte.
    switch (askEscPos(link, 1, limitMs, s.printer)) {
    case Asked::Status: break;
    case Asked::Silent: return PrinterState::NoAnswer;
    case Asked::Invalid: return PrinterState::InvalidAnswer;
    case Asked::Failed: return PrinterState::RequestFailed;
    }
    // The later requests refine the answer; one that stays silent or can't
    // be sent leaves its part unknown, one that is garbage spoils the whole.
    const auto refine = [&](int n, std::optional<std::uint8_t>& into) {
        std::uint8_t b = 0;
        const Asked a = askEscPos(link, n, limitMs, b);
        if (a == Asked::Status) into = b;
        // Only Invalid stops the conversation. Silent or Failed leaves `into` empty and the next
        // request goes on.
        return a != Asked::Invalid;
    };
    if (!refine(2, s.offlineCause)) return PrinterState::InvalidAnswer;
    // A missing offline cause skips the error-cause request, so errorCause stays unknown.
    if (s.offlineCause && has(*s.offlineCause, 0x40) && !refine(3, s.errorCause)) return PrinterState::InvalidAnswer;
    if (!refine(4, s.paperSensor)) return PrinterState::InvalidAnswer;
    return escpos::decode(s);
}

PrinterState askTsplPrinter(StatusLink& link, std::uint32_t limitMs) noexcept {
    std::uint8_t buffer[kStatusAnswerBuffer];
    const StatusExchange r = link.exchange(tspl::kStatusRequest, buffer, limitMs);
    if (r.outcome == StatusExchange::Outcome::Failed) return PrinterState::RequestFailed;
    if (r.outcome == StatusExchange::Outcome::Silent || r.bytes == 0) return PrinterState::NoAnswer;
    // A reply longer than 16 bytes is cut to 16, and tspl::decode then refuses it as
    // InvalidAnswer.
    return tspl::decode(std::span<const std::uint8_t>(buffer, r.bytes < sizeof buffer ? r.bytes : sizeof buffer));
}

}  // namespace

PrinterState AskPrinterStatus(StatusLink& link, StatusQuery query, std::uint32_t limitMs) noexcept {
    switch (query) {
    case StatusQuery::EscPos: return askEscPosPrinter(link, limitMs);
    case StatusQuery::Tspl: return askTsplPrinter(link, limitMs);
    // None leaves the switch and ends as NotSupported, as does any value outside the listed ones.
    case StatusQuery::None: break;
    }
    return PrinterState::NotSupported;
}

}  // namespace pos

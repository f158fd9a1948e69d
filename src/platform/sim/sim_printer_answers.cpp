#include "platform/sim/sim_printer_answers.h"

namespace pos::sim {
namespace {

using Condition = SimPrinterAnswers::Condition;

// DLE EOT n answers (n = 1..4) of an ESC/POS printer in a condition. Fixed
// bits: 1 and 4 set, 0 and 7 clear (0x12).
std::uint8_t escPosAnswer(Condition c, std::uint8_t n) {
    constexpr std::uint8_t kOffline = 0x08;           // n = 1: offline
    constexpr std::uint8_t kCoverOpen = 0x04;         // n = 2: cover open
    constexpr std::uint8_t kPaperEndStop = 0x20;      // n = 2: stopped at paper end
    constexpr std::uint8_t kNearEnd = 0x0C;           // n = 4: near-end sensor
    constexpr std::uint8_t kPaperEnd = 0x60;          // n = 4: end sensor
    std::uint8_t b = 0x12;
    switch (c) {
    case Condition::CoverOpen:
        if (n == 1) b |= kOffline;
        if (n == 2) b |= kCoverOpen;
        break;
    case Condition::PaperEnd:
        if (n == 1) b |= kOffline;
        if (n == 2) b |= kPaperEndStop;
        if (n == 4) b |= kNearEnd | kPaperEnd;
        break;
    case Condition::PaperNearEnd:
        if (n == 4) b |= kNearEnd;
        break;
    case Condition::Offline:
        if (n == 1) b |= kOffline;
        break;
    default: break;
    }
    return b;
}

// ESC ! ? answer of a TSPL printer: bit 0 head open, bit 2 out of paper,
// bit 4 paused.
std::uint8_t tsplAnswer(Condition c) {
    switch (c) {
    case Condition::CoverOpen: return 0x01;
    case Condition::PaperEnd: return 0x04;
    case Condition::Offline: return 0x10;
    default: return 0x00;
    }
}

constexpr std::uint8_t kGarbage[] = {0xE0, 0x00, 0xFC};

void answer(const SimPrinterAnswers& printer, std::vector<std::uint8_t>& out, std::uint8_t value) {
    if (printer.condition == Condition::Silent) return;
    if (printer.condition == Condition::Garbage) {
        out.insert(out.end(), std::begin(kGarbage), std::end(kGarbage));
        return;
    }
    out.push_back(value);
}

}  // namespace

std::optional<Condition> simConditionNamed(std::wstring_view name) noexcept {
    if (name == L"ready") return Condition::Ready;
    if (name == L"cover-open") return Condition::CoverOpen;
    if (name == L"paper-end") return Condition::PaperEnd;
    if (name == L"paper-near-end") return Condition::PaperNearEnd;
    if (name == L"offline") return Condition::Offline;
    if (name == L"silent") return Condition::Silent;
    if (name == L"garbage") return Condition::Garbage;
    return std::nullopt;
}

std::size_t appendSimAnswers(const SimPrinterAnswers& printer, std::span<const std::uint8_t> bytes,
                             std::vector<std::uint8_t>& out) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint8_t b = bytes[at];
        if (b != 0x10 && b != 0x1B) {
            ++at;
            continue;
        }
        if (bytes.size() - at < 3) return at;  // a request may still be arriving
        if (b == 0x10 && bytes[at + 1] == 0x04 && bytes[at + 2] >= 1 && bytes[at + 2] <= 4) {
            answer(printer, out, escPosAnswer(printer.condition, bytes[at + 2]));
            at += 3;
        } else if (b == 0x1B && bytes[at + 1] == 0x21 && bytes[at + 2] == 0x3F) {
            answer(printer, out, tsplAnswer(printer.condition));
            at += 3;
        } else {
            ++at;
        }
    }
    return at;
}

}  // namespace pos::sim

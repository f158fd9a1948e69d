// How a simulated printer answers the status requests it is sent: the
// ESC/POS real-time status request DLE EOT n and the TSPL request ESC ! ?,
// found in the bytes written to it, each answered as a real printer in the
// chosen condition would answer it. Shared by the simulated devices and the
// simulated network printer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace pos::sim {

struct SimPrinterAnswers {
    enum class Condition {
        Ready,
        CoverOpen,
        PaperEnd,
        PaperNearEnd,
        Offline,
        Silent,   // accepts every byte, answers nothing (a printer switched off behind a converter)
        Garbage,  // answers every request with bytes that are no status
    };
    Condition condition = Condition::Ready;
    std::uint32_t delayMs = 0;  // the answer arrives this long after the request
};

// The condition named in a scenario file ("ready", "cover-open", "paper-end",
// "paper-near-end", "offline", "silent", "garbage").
[[nodiscard]] std::optional<SimPrinterAnswers::Condition> simConditionNamed(std::wstring_view name) noexcept;

// Appends to `out` the answer to every complete request in `bytes` and
// returns how many leading bytes were looked at: a request cut off at the
// end is left for the next call, which gets it whole.
std::size_t appendSimAnswers(const SimPrinterAnswers& printer, std::span<const std::uint8_t> bytes,
                             std::vector<std::uint8_t>& out);

}  // namespace pos::sim

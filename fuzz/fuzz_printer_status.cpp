// The decoding of a printer's status answers, fed with arbitrary bytes: the
// first byte picks the request family, the rest is cut into the answers a
// printer gives one request after another (a length byte, then that many
// bytes; a length of 0 is silence, 0xFF a link that fails). The decoders
// must never read past an answer, and an answer that is not exactly one
// status byte must never come out as a printer condition.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "output/printer_status.h"

namespace {

using pos::PrinterState;

class FuzzLink final : public pos::StatusLink {
public:
    explicit FuzzLink(std::span<const std::uint8_t> script) : script_(script) {}

    pos::StatusExchange exchange(std::span<const std::uint8_t>, std::span<std::uint8_t> answer,
                                 std::uint32_t) noexcept override {
        using Outcome = pos::StatusExchange::Outcome;
        if (script_.empty()) return {Outcome::Silent, 0};
        const std::uint8_t length = script_[0];
        script_ = script_.subspan(1);
        if (length == 0xFF) return {Outcome::Failed, 0};
        const std::size_t n = length < script_.size() ? length : script_.size();
        const std::size_t copied = n < answer.size() ? n : answer.size();
        for (std::size_t i = 0; i < copied; ++i) answer[i] = script_[i];
        if (!answered_) first_ = script_.first(n);
        answered_ = true;
        script_ = script_.subspan(n);
        if (n == 0) return {Outcome::Silent, 0};
        // A link reports at most what fits; a longer answer is cut.
        return {Outcome::Answered, copied};
    }

    std::span<const std::uint8_t> first_;
    bool answered_ = false;

private:
    std::span<const std::uint8_t> script_;
};

bool isCondition(PrinterState s) {
    return s != PrinterState::NoAnswer && s != PrinterState::InvalidAnswer && s != PrinterState::RequestFailed &&
           s != PrinterState::NotSupported && s != PrinterState::NoAnswerExpected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);

    // The single-answer decoders on the whole rest.
    const auto byte = pos::escpos::answerByte(rest);
    if (byte && (rest.size() != 1 || !pos::escpos::isStatusByte(*byte))) std::abort();
    const PrinterState tspl = pos::tspl::decode(rest);
    if (rest.size() != 1 && tspl != PrinterState::InvalidAnswer) std::abort();

    // The conversation over a scripted link.
    const pos::StatusQuery query = (data[0] & 1) ? pos::StatusQuery::Tspl : pos::StatusQuery::EscPos;
    FuzzLink link(rest);
    const PrinterState state = pos::AskPrinterStatus(link, query);
    if (isCondition(state)) {
        // A condition needs a first answer of exactly one byte, and for
        // ESC/POS one with the fixed bits right.
        if (!link.answered_ || link.first_.size() != 1) std::abort();
        if (query == pos::StatusQuery::EscPos && !pos::escpos::isStatusByte(link.first_[0])) std::abort();
    }
    (void)pos::statusTextId(state);
    return 0;
}

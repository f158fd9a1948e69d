// The printer's own word on its state: the status requests receipt and label
// printers answer at once (ESC/POS real-time status DLE EOT n, TSPL ESC ! ?),
// the decoding of their one-byte answers, and the short conversation that
// asks them over any link that can send a request and read an answer.
//
// Nothing here touches the operating system; the roads that carry the
// requests are in status_readback.h. The decoders read only the bytes that
// came back, and a byte that is no status byte is never taken for a state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pos {

// Which status request a printer understands.
enum class StatusQuery {
    None,    // the model has no status request: nothing is asked
    EscPos,  // receipt printers: DLE EOT 1, 2, (3,) 4
    Tspl,    // label printers: ESC ! ?
};

// The state the user is told, one per answer. The numbers are the exit
// codes of a command-line test print and never change meaning:
//    0  ready
//    1  ready, paper nearly used up          2  ready, busy printing
//    3  offline (no cause given)             4  cover open
//    5  paper end                            6  paper being fed by the feed button
//    7  recoverable error                    8  auto-cutter error
//    9  unrecoverable error                 10  automatically recoverable error
//   11  print head open                     12  paper jam
//   13  ribbon out                          14  paused
//   15  other error
//   20  no answer within the time limit     21  bytes came back that are no status
//   22  the port is one-way (parallel)      23  the status request could not be sent
//   24  the model has no status request
enum class PrinterState : int {
    Ready = 0,
    PaperNearEnd = 1,
    Printing = 2,
    Offline = 3,
    CoverOpen = 4,
    PaperEnd = 5,
    FeedButton = 6,
    RecoverableError = 7,
    CutterError = 8,
    UnrecoverableError = 9,
    AutoRecoverableError = 10,
    HeadOpen = 11,
    PaperJam = 12,
    RibbonOut = 13,
    Paused = 14,
    OtherError = 15,
    NoAnswer = 20,
    InvalidAnswer = 21,
    NoAnswerExpected = 22,
    RequestFailed = 23,
    NotSupported = 24,
};

// The exit code of a command-line test print for a state (0 only for ready).
[[nodiscard]] constexpr int exitCodeOf(PrinterState state) noexcept { return static_cast<int>(state); }

// True when the test print may be called a success: the printer said it can
// print (ready, nearly out of paper, busy printing), or the port cannot
// answer at all (parallel).
[[nodiscard]] bool printerStateIsGood(PrinterState state) noexcept;

// Every state, in the order of their codes.
[[nodiscard]] std::span<const PrinterState> everyPrinterState() noexcept;

// The language-file id of the sentence that tells the user the state.
[[nodiscard]] std::wstring_view statusTextId(PrinterState state) noexcept;

// A short English name for logs and the scenario runner ("cover-open").
[[nodiscard]] std::string_view stateName(PrinterState state) noexcept;

namespace escpos {
// DLE EOT n, n = 1 printer status, 2 offline cause, 3 error cause, 4 roll
// paper sensor.
inline constexpr std::uint8_t kStatusRequest[4][3] = {
    {0x10, 0x04, 0x01}, {0x10, 0x04, 0x02}, {0x10, 0x04, 0x03}, {0x10, 0x04, 0x04}};

// Every answer of DLE EOT n has bit 1 and bit 4 set and bit 0 and bit 7 clear.
[[nodiscard]] constexpr bool isStatusByte(std::uint8_t b) noexcept { return (b & 0x93) == 0x12; }

// The answer to one DLE EOT request: exactly one status byte, or nothing.
[[nodiscard]] std::optional<std::uint8_t> answerByte(std::span<const std::uint8_t> answer) noexcept;

// The four answers as far as they came (n = 1 always; the others may be
// missing). Bytes must be status bytes (isStatusByte).
struct StatusBytes {
    std::uint8_t printer = 0x12;
    std::optional<std::uint8_t> offlineCause;
    std::optional<std::uint8_t> errorCause;
    std::optional<std::uint8_t> paperSensor;
};

// The most serious condition the answers report.
[[nodiscard]] PrinterState decode(const StatusBytes& bytes) noexcept;
}  // namespace escpos

namespace tspl {
// ESC ! ?: answered at once with one byte.
inline constexpr std::uint8_t kStatusRequest[3] = {0x1B, 0x21, 0x3F};

// The state of one answer: exactly one byte; anything else is no answer to
// this request (InvalidAnswer).
[[nodiscard]] PrinterState decode(std::span<const std::uint8_t> answer) noexcept;
}  // namespace tspl

// How one request went on a link.
struct StatusExchange {
    enum class Outcome {
        Answered,  // `bytes` bytes came back within the limit (at least one)
        Silent,    // nothing came back within the limit, or the link closed
        Failed,    // the request could not be sent
    };
    Outcome outcome = Outcome::Silent;
    std::size_t bytes = 0;
};

// Something that carries one request to the printer and reads its answer.
class StatusLink {
public:
    virtual ~StatusLink() = default;
    // Sends `request`, then waits at most limitMs for the answer and puts the
    // bytes received (at most answer.size()) at the front of `answer`.
    [[nodiscard]] virtual StatusExchange exchange(std::span<const std::uint8_t> request,
                                                  std::span<std::uint8_t> answer,
                                                  std::uint32_t limitMs) noexcept = 0;
};

// The limit for each answer.
inline constexpr std::uint32_t kStatusAnswerLimitMs = 2000;
// The most bytes read for one answer; a longer reply is no status anyway.
inline constexpr std::size_t kStatusAnswerBuffer = 16;

// Asks the printer on the link and decodes what it says. ESC/POS: DLE EOT 1;
// when that is a status byte, DLE EOT 2, DLE EOT 3 only when an error is
// reported, and DLE EOT 4. A silent first request is NoAnswer; a later one
// that stays silent leaves its part unknown; any answer that is not a status
// byte makes the whole answer InvalidAnswer.
[[nodiscard]] PrinterState AskPrinterStatus(StatusLink& link, StatusQuery query,
                                            std::uint32_t limitMs = kStatusAnswerLimitMs) noexcept;

}  // namespace pos

// One test print on its way to a port: the job a worker thread owns, the
// worker's body (runnable on any thread, tests run it directly) and the
// launcher that hands a job to a job of the runner. After the bytes have
// left, a job with a status request asks the printer for its state. The job
// shows nothing: it gives back what happened and the sentence the user
// should be told, and whoever started it tells the user.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/job_outcome.h"
#include "base/job_runner.h"
#include "output/printer_status.h"
#include "output/raw_output.h"
#include "output/test_print_record.h"
#include "platform/win32_error.h"
#include "ports/port_entry.h"

namespace pos {

// The sentences that tell the printer's state, one per state, looked up on
// the UI thread when the job starts.
struct StatusTexts {
    std::vector<std::pair<PrinterState, std::wstring>> byState;
    // The sentence of a state; empty when none was loaded.
    [[nodiscard]] const std::wstring& of(PrinterState state) const noexcept;
};

// Looks up the sentence of every state with `text` (id to text).
[[nodiscard]] StatusTexts LoadStatusTexts(const std::function<std::wstring(std::wstring_view)>& text);

struct PortSendJob {
    PortEntry port;                    // a copy of the port chosen on the port page
    std::vector<std::uint8_t> bytes;   // the document, trailing 0x00 included
    StatusQuery statusQuery = StatusQuery::None;  // asked after the bytes have left; None: nothing is asked
    std::shared_ptr<TestPrintRecord> record{};    // told what the print came to; may be null
    StatusTexts recordTexts{};  // the answer's sentences for the record's line; none: the line ends after the state
};

// The answer of a test print whose bytes did not leave; any other answer is
// a PrinterState.
inline constexpr int kNotSent = -1;

// The sentence ids of a send that failed.
namespace sendtext {
inline constexpr std::wstring_view kWriteFailed = L"tip.writedatafailandcheckedport";
inline constexpr std::wstring_view kHostNotFound = L"tip.hostnotfound";        // %s: the host name
inline constexpr std::wstring_view kHostLookupTimeout = L"tip.hostlookuptimeout";  // %s: the host name
}  // namespace sendtext

// What a test print came to.
struct PortSendOutcome {
    bool sent = false;       // every byte left
    int answer = kNotSent;   // kNotSent, or the PrinterState (NotSupported when nothing was asked)
    Win32Error error = 0;    // the system's code of a failed send; 0 when none is known
    // The sentence the user is told: a failed send's (sendtext), or the
    // printer's answer (statusTextId); empty when nothing is told (sent, and
    // the model has no status request).
    std::wstring_view textId;
    std::optional<std::wstring> textArgument;  // what fills the sentence's %s (a host name); none: not a format
    // The sentence to show instead when textId has no text (a host name
    // sentence missing from the language file); empty: none.
    std::wstring_view fallbackTextId;

    // Every byte sent, and the printer's state good (printerStateIsGood)
    // when it was asked.
    [[nodiscard]] bool succeeded() const noexcept;
};

// The outcome of a send that could not start (no thread): not sent, the
// write failure told.
[[nodiscard]] PortSendOutcome notSentOutcome() noexcept;

// The sentence of an outcome with `text` (id to text): textId's text, its
// %s filled with textArgument when there is one, or fallbackTextId's text
// when that comes out empty. Empty when the outcome tells nothing.
[[nodiscard]] std::wstring outcomeSentence(const PortSendOutcome& outcome,
                                           const std::function<std::wstring(std::wstring_view)>& text);

// Sends the job's bytes; a job with a status request then reads the
// printer's answer back. Shows nothing: the outcome says what to tell.
[[nodiscard]] PortSendOutcome RunPortSendJob(const PortSendJob& job, const PortOutput& output) noexcept;

// Told the outcome on the job's thread when the send is done.
using PortSendDone = std::function<void(const PortSendOutcome&)>;

// Runs RunPortSendJob on a job of `jobs` that owns the job and returns at
// once; `done` is told the outcome on that job's thread (or on the calling
// thread with notSentOutcome() when no job could start). The outcome is
// finished once `done` has returned; its detail() is the answer.
JobOutcomePtr StartPortSendJob(JobRunner& jobs, PortSendJob job, PortOutput output, PortSendDone done);

}  // namespace pos

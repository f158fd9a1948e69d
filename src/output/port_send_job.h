// One test print on its way to a port: the job a worker thread owns, the
// worker's body (runnable on any thread, tests run it directly) and the
// launcher that hands a job to a detached thread. After the bytes have left,
// a job with a status request asks the printer for its state and tells the
// user what it answered.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/job_outcome.h"
#include "base/job_runner.h"
#include "output/printer_status.h"
#include "output/raw_output.h"
#include "output/test_print_record.h"
#include "ports/port_entry.h"
#include "toolkit/message_box.h"
#include "toolkit/window/window_handle.h"

namespace pos {

struct PortSendJob {
    PortEntry port;                    // a copy of the port chosen on the port page
    std::vector<std::uint8_t> bytes;   // the document, trailing 0x00 included
    tk::WindowHandle owner;            // owner of the failure message box
    StatusQuery statusQuery = StatusQuery::None;  // asked after the bytes have left; None: nothing is asked
    std::shared_ptr<TestPrintRecord> record;      // told what the print came to; may be null
};

// The sentences that tell the printer's state, one per state, looked up on
// the UI thread when the job starts.
struct StatusTexts {
    std::vector<std::pair<PrinterState, std::wstring>> byState;
    // The sentence of a state; empty when none was loaded.
    [[nodiscard]] const std::wstring& of(PrinterState state) const noexcept;
};

// Looks up the sentence of every state with `text` (id to text).
[[nodiscard]] StatusTexts LoadStatusTexts(const std::function<std::wstring(std::wstring_view)>& text);

// How a failed send is reported: the message box service and the box's texts,
// looked up on the UI thread when the job starts.
struct SendFailureReport {
    tk::MessageBoxes& boxes;
    std::wstring text;      // "tip.writedatafailandcheckedport"
    std::wstring caption;   // "tip.dlgtitle"; also the caption of the printer's answer
    StatusTexts status{};   // the answer's sentences, for a job with a status request
    std::wstring nameNotFound{};  // "tip.hostnotfound" (%s: the host name); empty: `text` instead
    std::wstring nameTimedOut{};  // "tip.hostlookuptimeout" (%s: the host name); empty: `text` instead
    std::shared_ptr<const void> boxesOwner{};  // what `boxes` lives in, kept while the job runs; may be null
};

// Sends the job's bytes and shows the failure box when that fails. A job
// with a status request then reads the printer's answer back and shows it in
// one box. Returns whether the test print succeeded: every byte sent, and the
// printer's state good (printerStateIsGood) when it was asked. `answer`,
// when given, receives what the printer said: NotSupported when the job asks
// nothing, kNotSent (below) when the bytes did not leave.
bool RunPortSendJob(const PortSendJob& job, const PortOutput& output, const SendFailureReport& report,
                    int* answer = nullptr) noexcept;

// The answer of a test print whose bytes did not leave; any other answer is
// a PrinterState.
inline constexpr int kNotSent = -1;

// Runs RunPortSendJob on a job of `jobs` that owns the job and returns at
// once. The outcome is finished once the job is done with everything but its
// own inputs; its detail() is the answer.
JobOutcomePtr StartPortSendJob(JobRunner& jobs, PortSendJob job, PortOutput output, SendFailureReport report);

}  // namespace pos

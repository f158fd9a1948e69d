// One test print on its way to a port: the job a worker thread owns, the
// worker's body (runnable on any thread, tests run it directly) and the
// launcher that hands a job to a detached thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/job_outcome.h"
#include "output/raw_output.h"
#include "ports/port_entry.h"
#include "toolkit/message_box.h"
#include "toolkit/window/window_handle.h"

namespace pos {

struct PortSendJob {
    PortEntry port;                    // a copy of the port chosen on the port page
    std::vector<std::uint8_t> bytes;   // the document, trailing 0x00 included
    tk::WindowHandle owner;            // owner of the failure message box
};

// How a failed send is reported: the message box service (which lives as long
// as the process) and the box's texts, looked up on the UI thread when the
// job starts.
struct SendFailureReport {
    tk::MessageBoxes& boxes;
    std::wstring text;      // "tip.writedatafailandcheckedport"
    std::wstring caption;   // "tip.dlgtitle"
};

// Sends the job's bytes and shows the failure box when that fails. Returns
// whether the send succeeded.
bool RunPortSendJob(const PortSendJob& job, const PortOutput& output, const SendFailureReport& report) noexcept;

// Runs RunPortSendJob on a detached thread that owns the job and returns at
// once. The outcome is finished once the thread is done with everything but
// its own job.
JobOutcomePtr StartPortSendJob(PortSendJob job, PortOutput output, SendFailureReport report);

}  // namespace pos

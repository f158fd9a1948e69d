// The network connection test of the add-network-port popup: one TCP
// connection attempt, limited to one second, to the typed address and port,
// reported in a message box. Nothing is sent to the printer.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/job_runner.h"
#include "platform/sockets.h"
#include "toolkit/message_box.h"
#include "formats/resources/resource_manager.h"
#include "toolkit/window/window_handle.h"

namespace pos {

// What the popup shares with its test's worker: the flag that keeps a second
// test from starting, and the last outcome. The worker holds its own
// reference, so the popup may close while a test runs.
struct ConnectionTestState {
    std::atomic<bool> testRunning{false};
    std::atomic<int> lastOutcome{-1};  // -1 none yet, 0 failed, 1 connected
};

// What the popup owns for the test: its window (owner of the boxes), the
// address last typed and the state shared with the worker.
struct ConnectionTestPopup {
    tk::WindowHandle window;
    std::wstring address;
    std::shared_ptr<ConnectionTestState> state = std::make_shared<ConnectionTestState>();
    JobRunner::JobId job = JobRunner::kNoJob;  // the last test started; the popup stops it when it closes
};

// The message box service (which lives as long as the process) and the texts
// of the result boxes, looked up on the UI thread when the test starts.
struct ConnectionTestReport {
    tk::MessageBoxes& boxes;
    std::wstring failed;      // "tip.connectfail"
    std::wstring succeeded;   // "tip.connectsuccess"
    std::wstring caption;     // "tip.dlgtitle"
    std::wstring nameNotFound{};  // "tip.hostnotfound" (%s: the host name); empty: `failed` instead
};
[[nodiscard]] ConnectionTestReport connectionTestReport(const tk::ResourceManager& resources, tk::MessageBoxes& boxes);

// The port number text as _wtoi reads it (leading blanks, a sign, leading
// digits; 0 when there are none), cut to its low 16 bits.
[[nodiscard]] std::uint16_t portNumberOfText(std::wstring_view text) noexcept;

// The test itself, on the calling thread: connects to `address` on the port
// of `portText`, closes again, shows the result box owned by `window` unless
// `stop` says the popup has gone (its handle may then name another window),
// then records the outcome and clears testRunning. True when a connection
// was made.
bool TestNetworkConnection(ConnectionTestState& state, tk::WindowHandle window, const std::wstring& address,
                           const std::wstring& portText, Sockets& sockets, const ConnectionTestReport& report,
                           const StopToken& stop = {}) noexcept;

// The button's action: unless a test is running, marks one as running and
// runs TestNetworkConnection with the popup's current address on a job of
// `jobs` that holds the shared state and the window handle, never the popup;
// popup.job names it. False when a test was already running (or no thread
// could start) and nothing started; the outcome arrives in the state.
bool StartNetworkConnectionTest(JobRunner& jobs, ConnectionTestPopup& popup, std::wstring portText, Sockets& sockets,
                                ConnectionTestReport report);

}  // namespace pos

// The network connection test of the add-network-port popup: one TCP
// connection attempt, limited to one second, to the typed address and port,
// made on a worker and reported in a message box on the popup's thread.
// Nothing is sent to the printer.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/job_runner.h"
#include "base/mailbox.h"
#include "platform/sockets.h"
#include "toolkit/message_box.h"
#include "formats/resources/resource_manager.h"
#include "toolkit/window/gated_window.h"

namespace pos {

// What the worker found: the address it tried and how it went.
struct ConnectionTestAnswer {
    std::wstring address;
    bool connected = false;
    bool nameNotFound = false;  // the address was a name the resolver did not know
    bool nameTimedOut = false;  // the address was a name the resolver did not answer in time
};

// What the popup shares with its test's worker: the flag that keeps a second
// test from starting, the last outcome and the answer the worker leaves for
// the popup's thread. The worker holds its own reference, so the popup may
// close while a test runs.
struct ConnectionTestState {
    std::atomic<bool> testRunning{false};
    std::atomic<int> lastOutcome{-1};  // -1 none yet, 0 failed, 1 connected
    Mailbox<ConnectionTestAnswer> answers;
};

// What the popup owns for the test: its window as a worker may reach it, the
// message that says an answer waits, the address last typed and the state
// shared with the worker.
struct ConnectionTestPopup {
    tk::GatedWindow window;
    std::uint32_t answerMessage = 0;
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
    std::wstring nameTimedOut{};  // "tip.hostlookuptimeout" (%s: the host name); empty: `failed` instead
};
[[nodiscard]] ConnectionTestReport connectionTestReport(const tk::ResourceManager& resources, tk::MessageBoxes& boxes);

// The port number text as _wtoi reads it (leading blanks, a sign, leading
// digits; 0 when there are none), cut to its low 16 bits.
[[nodiscard]] std::uint16_t portNumberOfText(std::wstring_view text) noexcept;

// The connection itself, on the calling thread: connects to `address` on
// the port of `portText` and closes again. Shows nothing.
[[nodiscard]] ConnectionTestAnswer TryNetworkConnection(const std::wstring& address, const std::wstring& portText,
                                                        Sockets& sockets) noexcept;

// The answer told, on the popup's thread: the result box owned by `owner`,
// then the outcome recorded and testRunning cleared (only once the box is
// dismissed, so presses meanwhile start nothing). True when connected.
bool ShowConnectionTestAnswer(ConnectionTestState& state, tk::WindowHandle owner, const ConnectionTestAnswer& answer,
                              const ConnectionTestReport& report) noexcept;

// Both in turn on the calling thread. True when a connection was made.
bool TestNetworkConnection(ConnectionTestState& state, tk::WindowHandle owner, const std::wstring& address,
                           const std::wstring& portText, Sockets& sockets, const ConnectionTestReport& report) noexcept;

// The button's action: unless a test is running, marks one as running and
// runs TryNetworkConnection with the popup's current address on a job of
// `jobs` that holds the shared state and the gated window, never the popup;
// popup.job names it. The job leaves its answer in the state and posts
// popup.answerMessage through the gate; when the popup has gone it clears
// testRunning itself and tells nobody. False when a test was already running
// (or no thread could start) and nothing started.
bool StartNetworkConnectionTest(JobRunner& jobs, ConnectionTestPopup& popup, std::wstring portText, Sockets& sockets);

// On the popup's thread, when answerMessage arrives: shows the newest answer
// waiting (ShowConnectionTestAnswer). False when none waited.
bool ShowWaitingConnectionTestAnswer(ConnectionTestPopup& popup, const ConnectionTestReport& report) noexcept;

}  // namespace pos

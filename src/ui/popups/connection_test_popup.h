// The network port popup's connection test as the popup holds it: its window
// as the test's job may reach it (through the window's delivery gate), the
// message that says an answer waits, the address last typed, and the state
// the popup shares with the job. The job (output/connection_test.h, started
// through the application context) only finds the answer; the answer's box is
// shown here, on the popup's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/app_context.h"
#include "base/job_runner.h"
#include "base/mailbox.h"
#include "formats/resources/resource_manager.h"
#include "toolkit/message_box.h"
#include "toolkit/window/gated_window.h"

namespace pos {

// What the popup shares with its test's job: the flag that keeps a second
// test from starting, the last outcome and the answer the job leaves for the
// popup's thread. The job holds its own reference, so the popup may close
// while a test runs.
struct ConnectionTestState {
    std::atomic<bool> testRunning{false};
    std::atomic<int> lastOutcome{-1};  // -1 none yet, 0 failed, 1 connected
    Mailbox<ConnectionTestAnswer> answers;
};

// What the popup owns for the test.
struct ConnectionTestPopup {
    tk::GatedWindow window;
    std::uint32_t answerMessage = 0;
    std::wstring address;
    std::shared_ptr<ConnectionTestState> state = std::make_shared<ConnectionTestState>();
    JobRunner::JobId job = JobRunner::kNoJob;  // the last test started; the popup stops it when it closes
};

// Starts a test's job for an address and port text, handing it `answered`
// (AppContext::startConnectionTest); kNoJob when none started.
using ConnectionTestStart =
    std::function<JobRunner::JobId(std::wstring address, std::wstring portText, ConnectionTestAnswered answered)>;

// The button's action: unless a test is running, marks one as running and
// starts a test of the popup's current address with `start`; popup.job
// names it. The job's answer goes into the shared state and
// popup.answerMessage is posted through the gate; when the popup has gone it
// clears testRunning itself and tells nobody. False when a test was already
// running (or no thread could start) and nothing started.
bool StartNetworkConnectionTest(ConnectionTestPopup& popup, std::wstring portText, const ConnectionTestStart& start);

// The answer told, on the popup's thread: its sentence (in the language of
// `resources`) in a box owned by `owner`, then the outcome recorded and
// testRunning cleared (only once the box is dismissed, so presses meanwhile
// start nothing). True when connected.
bool ShowConnectionTestAnswer(ConnectionTestState& state, tk::MessageBoxes& boxes, tk::WindowHandle owner,
                              const ConnectionTestAnswer& answer, const tk::ResourceManager& resources) noexcept;

// On the popup's thread, when answerMessage arrives: shows the newest answer
// waiting (ShowConnectionTestAnswer, owned by the popup's window). False
// when none waited.
bool ShowWaitingConnectionTestAnswer(ConnectionTestPopup& popup, tk::MessageBoxes& boxes,
                                     const tk::ResourceManager& resources) noexcept;

}  // namespace pos

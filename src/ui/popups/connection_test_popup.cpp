#include "ui/popups/connection_test_popup.h"

#include <optional>

namespace pos {

bool StartNetworkConnectionTest(ConnectionTestPopup& popup, std::wstring portText, const ConnectionTestStart& start) {
    // Claimed here, on the UI thread, so that two quick presses can't both
    // find the flag clear before the first job sets it.
    std::shared_ptr<ConnectionTestState> state = popup.state;
    if (state->testRunning.exchange(true)) return false;
    popup.job = start(popup.address, std::move(portText),
                      [state, window = popup.window, message = popup.answerMessage](ConnectionTestAnswer answer) {
                          state->lastOutcome = answer.connected ? 1 : 0;
                          state->answers.put(std::move(answer));
                          // A popup that has gone (or is going) takes no
                          // answer: nobody shows a box, and the test is over.
                          if (!window.post(message)) state->testRunning = false;
                      });
    if (popup.job == JobRunner::kNoJob) {
        state->testRunning = false;
        return false;
    }
    return true;
}

bool ShowConnectionTestAnswer(ConnectionTestState& state, tk::MessageBoxes& boxes, tk::WindowHandle owner,
                              const ConnectionTestAnswer& answer, const tk::ResourceManager& resources) noexcept {
    state.lastOutcome = answer.connected ? 1 : 0;
    try {
        const auto text = [&resources](std::wstring_view id) { return resources.getText(id); };
        (void)boxes.show(owner, connectionTestSentence(answer, text), text(L"tip.dlgtitle"), tk::mb::kIconInformation);
    } catch (...) {
    }
    // Cleared only once the box is dismissed: presses meanwhile start nothing.
    state.testRunning = false;
    return answer.connected;
}

bool ShowWaitingConnectionTestAnswer(ConnectionTestPopup& popup, tk::MessageBoxes& boxes,
                                     const tk::ResourceManager& resources) noexcept {
    std::optional<ConnectionTestAnswer> answer;
    try {
        answer = popup.state->answers.takeLatest();
    } catch (...) {
    }
    if (!answer) return false;
    (void)ShowConnectionTestAnswer(*popup.state, boxes, popup.window.window(), *answer, resources);
    return true;
}

}  // namespace pos

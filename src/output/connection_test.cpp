#include "output/connection_test.h"

#include <climits>
#include <optional>

#include "base/text.h"
#include "base/trace.h"
#include "output/tcp_connection.h"

namespace pos {
namespace {

constexpr std::uint32_t kTestTimeoutMs = 1000;

bool isBlank(wchar_t c) noexcept { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

}  // namespace

ConnectionTestReport connectionTestReport(const tk::ResourceManager& resources, tk::MessageBoxes& boxes) {
    return ConnectionTestReport{boxes, resources.getText(L"tip.connectfail"), resources.getText(L"tip.connectsuccess"),
                                resources.getText(L"tip.dlgtitle"), resources.getText(L"tip.hostnotfound"),
                                resources.getText(L"tip.hostlookuptimeout")};
}

std::uint16_t portNumberOfText(std::wstring_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    // Saturates as _wtoi does on overflow.
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    int number = 0;
    if (negative)
        number = value > static_cast<long long>(INT_MAX) + 1 ? INT_MIN : static_cast<int>(-value);
    else
        number = value > INT_MAX ? INT_MAX : static_cast<int>(value);
    return static_cast<std::uint16_t>(static_cast<unsigned>(number) & 0xFFFFu);
}

ConnectionTestAnswer TryNetworkConnection(const std::wstring& address, const std::wstring& portText,
                                          Sockets& sockets) noexcept {
    ConnectionTestAnswer answer;
    try {
        answer.address = address;
    } catch (...) {
    }
    ConnectFailure failure = ConnectFailure::None;
    TcpConnection connection =
        ConnectWithTimeout(sockets, address, portNumberOfText(portText), kTestTimeoutMs, &failure);
    answer.connected = static_cast<bool>(connection);
    answer.nameNotFound = failure == ConnectFailure::NameNotFound;
    answer.nameTimedOut = failure == ConnectFailure::NameTimedOut;
    if (answer.connected) {
        if (const SocketError e = sockets.shutdownSend(connection.socket()); e != 0)
            trace(L"connection test: shutdown failed: " + decimal(e));
        connection.close();
    }
    return answer;
}

bool ShowConnectionTestAnswer(ConnectionTestState& state, tk::WindowHandle owner, const ConnectionTestAnswer& answer,
                              const ConnectionTestReport& report) noexcept {
    state.lastOutcome = answer.connected ? 1 : 0;
    std::wstring text;
    try {
        if (answer.nameNotFound && !report.nameNotFound.empty()) text = fillFormat(report.nameNotFound, answer.address);
        if (answer.nameTimedOut && !report.nameTimedOut.empty()) text = fillFormat(report.nameTimedOut, answer.address);
        if (text.empty()) text = answer.connected ? report.succeeded : report.failed;
        (void)report.boxes.show(owner, text, report.caption, tk::mb::kIconInformation);
    } catch (...) {
    }
    // Cleared only once the box is dismissed: presses meanwhile start nothing.
    state.testRunning = false;
    return answer.connected;
}

bool TestNetworkConnection(ConnectionTestState& state, tk::WindowHandle owner, const std::wstring& address,
                           const std::wstring& portText, Sockets& sockets, const ConnectionTestReport& report) noexcept {
    state.testRunning = true;
    return ShowConnectionTestAnswer(state, owner, TryNetworkConnection(address, portText, sockets), report);
}

bool StartNetworkConnectionTest(JobRunner& jobs, ConnectionTestPopup& popup, std::wstring portText, Sockets& sockets) {
    // Claimed here, on the UI thread, so that two quick presses can't both
    // find the flag clear before the first worker sets it.
    std::shared_ptr<ConnectionTestState> state = popup.state;
    if (state->testRunning.exchange(true)) return false;
    popup.job = jobs.start([state, window = popup.window, message = popup.answerMessage, address = popup.address,
                            portText = std::move(portText), &sockets](const StopToken&) {
        ConnectionTestAnswer answer = TryNetworkConnection(address, portText, sockets);
        state->lastOutcome = answer.connected ? 1 : 0;
        state->answers.put(std::move(answer));
        // A popup that has gone (or is going) takes no answer: nobody shows
        // a box, and the test is over.
        if (!window.post(message)) state->testRunning = false;
    });
    if (popup.job == JobRunner::kNoJob) {
        state->testRunning = false;
        return false;
    }
    return true;
}

bool ShowWaitingConnectionTestAnswer(ConnectionTestPopup& popup, const ConnectionTestReport& report) noexcept {
    std::optional<ConnectionTestAnswer> answer;
    try {
        answer = popup.state->answers.takeLatest();
    } catch (...) {
    }
    if (!answer) return false;
    (void)ShowConnectionTestAnswer(*popup.state, popup.window.window(), *answer, report);
    return true;
}

}  // namespace pos

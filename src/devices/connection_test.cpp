#include "devices/connection_test.h"

#include <climits>
#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>

#include "app/app_context.h"
#include "output/tcp_connection.h"

namespace pos {
namespace {

constexpr std::uint32_t kTestTimeoutMs = 1000;

bool isBlank(wchar_t c) noexcept { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

}  // namespace

ConnectionTestReport connectionTestReport(const AppContext& context, tk::MessageBoxes& boxes) {
    return ConnectionTestReport{boxes, context.text(L"tip.connectfail"), context.text(L"tip.connectsuccess"),
                                context.text(L"tip.dlgtitle")};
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

bool TestNetworkConnection(ConnectionTestPopup& popup, const std::wstring& address, const std::wstring& portText,
                           Sockets& sockets, const ConnectionTestReport& report) noexcept {
    popup.testRunning = true;
    TcpConnection connection = ConnectWithTimeout(sockets, address, portNumberOfText(portText), kTestTimeoutMs);
    const bool connected = static_cast<bool>(connection);
    if (connected) {
        if (const SocketError e = sockets.shutdownSend(connection.socket()); e != 0)
            std::printf("shutdown failed: %d\n", static_cast<int>(e));
        connection.close();
    }
    report.boxes.show(popup.window, connected ? report.succeeded : report.failed, report.caption,
                      tk::mb::kIconInformation);
    // Cleared only once the box is dismissed: presses meanwhile start nothing.
    popup.testRunning = false;
    return connected;
}

namespace {

struct TestTask {
    ConnectionTestPopup& popup;
    std::wstring address;
    std::wstring portText;
    Sockets& sockets;
    ConnectionTestReport report;
    std::promise<bool> done;
};

}  // namespace

std::future<bool> StartNetworkConnectionTest(ConnectionTestPopup& popup, std::wstring portText, Sockets& sockets,
                                             ConnectionTestReport report) {
    // Claimed here, on the UI thread, so that two quick presses can't both
    // find the flag clear before the first worker sets it.
    if (popup.testRunning.exchange(true)) return {};
    auto task = std::make_shared<TestTask>(
        TestTask{popup, popup.address, std::move(portText), sockets, std::move(report), {}});
    std::future<bool> outcome = task->done.get_future();
    try {
        std::thread([task] {
            task->done.set_value(
                TestNetworkConnection(task->popup, task->address, task->portText, task->sockets, task->report));
        }).detach();
    } catch (const std::system_error&) {
        popup.testRunning = false;
        task->done.set_value(false);
    }
    return outcome;
}

}  // namespace pos

// The network connection test of the add-network-port popup: one TCP
// connection attempt, limited to one second, to the typed address and port,
// reported in a message box. Nothing is sent to the printer.
#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <string>
#include <string_view>

#include "platform/sockets.h"
#include "toolkit/message_box.h"
#include "toolkit/window/window_handle.h"

namespace pos {

class AppContext;

// What the popup owns for the test: its window (owner of the boxes), the
// address last typed, and the flag that keeps a second test from starting.
struct ConnectionTestPopup {
    tk::WindowHandle window;
    std::wstring address;
    std::atomic<bool> testRunning{false};
};

// The message box service and the texts of the result boxes, looked up on
// the UI thread when the test starts.
struct ConnectionTestReport {
    tk::MessageBoxes& boxes;
    std::wstring failed;      // "tip.connectfail"
    std::wstring succeeded;   // "tip.connectsuccess"
    std::wstring caption;     // "tip.dlgtitle"
};
[[nodiscard]] ConnectionTestReport connectionTestReport(const AppContext& context, tk::MessageBoxes& boxes);

// The port number text as _wtoi reads it (leading blanks, a sign, leading
// digits; 0 when there are none), cut to its low 16 bits.
[[nodiscard]] std::uint16_t portNumberOfText(std::wstring_view text) noexcept;

// The test itself, on the calling thread: connects to `address` on the port
// of `portText`, closes again, shows the result box owned by the popup and
// then clears testRunning. True when a connection was made.
bool TestNetworkConnection(ConnectionTestPopup& popup, const std::wstring& address, const std::wstring& portText,
                           Sockets& sockets, const ConnectionTestReport& report) noexcept;

// The button's action: unless a test is running, marks one as running and
// runs TestNetworkConnection with the popup's current address on a detached
// thread. Returns the test's outcome, or an invalid future when a test was
// already running and nothing started. The popup must outlive the test.
std::future<bool> StartNetworkConnectionTest(ConnectionTestPopup& popup, std::wstring portText, Sockets& sockets,
                                             ConnectionTestReport report);

}  // namespace pos

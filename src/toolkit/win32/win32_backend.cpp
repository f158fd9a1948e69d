/*
 * Implements the window backend on Win32. Native windows come from Win32NativeWindow, messages go
 * straight to SendMessageW and PostMessageW, and device notifications go to the Win32
 * device-notification registration. windowBackend hands out one function-local instance for the
 * process.
 */
#include "toolkit/win32/win32_backend.h"

#include <algorithm>

#include "toolkit/win32/win32_device_notifications.h"
#include "toolkit/win32/win32_native_window.h"

namespace pos::tk::win32 {
namespace {

// Windows' own calls behind the core's; a null or destroyed window takes no
// message.
class Win32Backend final : public WindowBackend {
public:
    std::unique_ptr<NativeWindow> createNativeWindow(WindowImplBase& window) override {
        return std::make_unique<Win32NativeWindow>(window);
    }

    std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) override {
        HWND hwnd = static_cast<HWND>(window.native);
        // Only sendMessage checks IsWindow; postMessage lets PostMessageW fail on a dead handle
        // and reports that as false.
        if (!hwnd || !::IsWindow(hwnd)) return 0;
        return ::SendMessageW(hwnd, message, wParam, lParam);
    }

    bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                     std::intptr_t lParam) override {
        HWND hwnd = static_cast<HWND>(window.native);
        return hwnd && ::PostMessageW(hwnd, message, wParam, lParam) != FALSE;
    }

    void postQuitMessage(int exitCode) override { ::PostQuitMessage(exitCode); }

    bool pumpMessagesUntil(const std::function<bool()>& done, std::uint32_t limitMs) override {
        const DWORD start = ::GetTickCount();
        for (;;) {
            MSG msg;
            // Every queued message is handled before done is checked, so done sees what they
            // changed.
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    // The outer loop ends the thread's windows; it gets its quit back.
                    ::PostQuitMessage(static_cast<int>(msg.wParam));
                    // When a quit arrives, the result is whatever done reports at that moment, not
                    // a timeout.
                    return done();
                }
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            if (done()) return true;
            // Unsigned subtraction keeps elapsed right when GetTickCount wraps between start and
            // now.
            const DWORD elapsed = ::GetTickCount() - start;
            if (elapsed >= limitMs) return false;
            // Wakes for sent messages too: a worker's send is handled here.
            (void)::MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(limitMs - elapsed, 50), QS_ALLINPUT);
        }
    }

    std::unique_ptr<DeviceNotifications> registerDeviceInterfaceNotifications(
        WindowHandle window, const InterfaceClass& interfaceClass) override {
        return win32::registerDeviceInterfaceNotifications(window, interfaceClass);
    }
};

}  // namespace

WindowBackend& windowBackend() {
    static Win32Backend backend;
    return backend;
}

}  // namespace pos::tk::win32

#include "toolkit/win32/win32_backend.h"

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
        if (!hwnd || !::IsWindow(hwnd)) return 0;
        return ::SendMessageW(hwnd, message, wParam, lParam);
    }

    bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                     std::intptr_t lParam) override {
        HWND hwnd = static_cast<HWND>(window.native);
        return hwnd && ::PostMessageW(hwnd, message, wParam, lParam) != FALSE;
    }

    void postQuitMessage(int exitCode) override { ::PostQuitMessage(exitCode); }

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

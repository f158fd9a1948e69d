// What the toolkit core needs from a backend (the Win32 one or the headless
// one): a native window for each window base, the send and post to a window
// handle that work from any thread, the quit message, and device-interface
// notifications. The core calls nothing of a backend directly: a program's
// entry installs exactly one backend, once, before it makes its first
// window; the free functions of window_handle.h, native_window.h and
// device_notifications.h then go to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "toolkit/window/device_notifications.h"
#include "toolkit/window/native_window.h"
#include "toolkit/window/window_handle.h"

namespace pos::tk {

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    [[nodiscard]] virtual std::unique_ptr<NativeWindow> createNativeWindow(WindowImplBase& window) = 0;
    virtual std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                      std::intptr_t lParam) = 0;
    virtual bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam) = 0;
    virtual void postQuitMessage(int exitCode) = 0;
    virtual bool pumpMessagesUntil(const std::function<bool()>& done, std::uint32_t limitMs) = 0;
    [[nodiscard]] virtual std::unique_ptr<DeviceNotifications> registerDeviceInterfaceNotifications(
        WindowHandle window, const InterfaceClass& interfaceClass) = 0;
};

// Installs the program's backend (it lives until the process ends). Before
// it, no window can be made, sends return 0 and posts fail.
void installWindowBackend(WindowBackend& backend) noexcept;

}  // namespace pos::tk

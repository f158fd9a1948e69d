// Device-interface notifications of the Win32 backend: the registration and
// the windows registered for an interface class, for a program that plays
// the system.
#pragma once

#include <memory>
#include <vector>

#include "platform/win32/windows_api.h"
#include "toolkit/window/device_notifications.h"

namespace pos::tk::win32 {

// The backend's registration (tk::registerDeviceInterfaceNotifications goes here).
[[nodiscard]] std::unique_ptr<DeviceNotifications> registerDeviceInterfaceNotifications(
    WindowHandle window, const InterfaceClass& interfaceClass);
[[nodiscard]] std::vector<HWND> windowsRegisteredFor(const InterfaceClass& interfaceClass);

}  // namespace pos::tk::win32

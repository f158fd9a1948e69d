// Device arrival and removal on the headless backend: what a test or the
// simulated machine reports reaches every window registered for the
// interface class, as a sent kDeviceChange with the header the system would
// build, so the window's own decoding runs as on Windows.
#pragma once

#include <memory>
#include <string_view>

#include "toolkit/window/device_notifications.h"

namespace pos::tk::headless {

// The backend's registration (tk::registerDeviceInterfaceNotifications goes here).
[[nodiscard]] std::unique_ptr<DeviceNotifications> registerDeviceInterfaceNotifications(
    WindowHandle window, const InterfaceClass& interfaceClass);

// Sends kDeviceChange (dbt::kDeviceArrival or dbt::kDeviceRemoveComplete)
// for one interface to each window registered for its class; from any
// thread, waiting for each window's thread as a send does. True when a
// window was registered.
bool deliverDeviceInterfaceChange(std::uintptr_t event, const InterfaceClass& interfaceClass,
                                  std::wstring_view devicePath);

}  // namespace pos::tk::headless

// Device-interface changes as the system sends them, for a program that
// plays the system (the demo's simulated machine).
#include "toolkit/win32/automation/win32_automation.h"
#include "toolkit/win32/win32_device_notifications.h"

#include <dbt.h>

namespace pos::tk::win32 {

bool deliverDeviceInterfaceChange(std::uintptr_t event, const InterfaceClass& interfaceClass,
                                  std::wstring_view devicePath) {
    const std::vector<HWND> targets = windowsRegisteredFor(interfaceClass);
    // The header as the system lays it out; it lives until every send returned.
    const std::vector<std::uint8_t> header = encodeDeviceInterfaceChange(interfaceClass, devicePath);
    bool delivered = false;
    for (HWND target : targets) {
        if (!::IsWindow(target)) continue;
        ::SendMessageW(target, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(header.data()));
        delivered = true;
    }
    return delivered;
}

}  // namespace pos::tk::win32

// Device-interface notifications on Windows: RegisterDeviceNotificationW for
// a window, which then gets WM_DEVICECHANGE with the system's broadcast
// header (read by decodeDeviceChange). The registrations are also kept here,
// so that a program playing the system (the demo's simulated machine, through
// the automation) can send the same message to the same windows.
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/win32/windows_api.h"

#include <dbt.h>

#include "toolkit/win32/win32_device_notifications.h"

namespace pos::tk {
namespace {

struct Registration {
    HWND window;
    InterfaceClass interfaceClass;
    const void* owner;
};

std::mutex registrationsMutex;
std::vector<Registration>& registrations() {
    static std::vector<Registration> all;
    return all;
}

class Win32DeviceNotifications final : public DeviceNotifications {
public:
    Win32DeviceNotifications(HDEVNOTIFY handle, HWND window, const InterfaceClass& interfaceClass) : handle_(handle) {
        std::lock_guard lock(registrationsMutex);
        registrations().push_back(Registration{window, interfaceClass, this});
    }
    ~Win32DeviceNotifications() override {
        ::UnregisterDeviceNotification(handle_);
        std::lock_guard lock(registrationsMutex);
        auto& all = registrations();
        for (auto it = all.begin(); it != all.end();) it = it->owner == this ? all.erase(it) : it + 1;
    }
    Win32DeviceNotifications(const Win32DeviceNotifications&) = delete;
    Win32DeviceNotifications& operator=(const Win32DeviceNotifications&) = delete;

private:
    HDEVNOTIFY handle_;
};

}  // namespace

std::unique_ptr<DeviceNotifications> win32::registerDeviceInterfaceNotifications(WindowHandle window,
                                                                          const InterfaceClass& interfaceClass) {
    HWND hwnd = static_cast<HWND>(window.native);
    if (!hwnd || !::IsWindow(hwnd)) return nullptr;
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    static_assert(sizeof(GUID) == sizeof(InterfaceClass));
    std::memcpy(&filter.dbcc_classguid, &interfaceClass, sizeof(GUID));
    HDEVNOTIFY handle = ::RegisterDeviceNotificationW(hwnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (!handle) return nullptr;
    return std::make_unique<Win32DeviceNotifications>(handle, hwnd, interfaceClass);
}

std::vector<HWND> win32::windowsRegisteredFor(const InterfaceClass& interfaceClass) {
    std::vector<HWND> windows;
    std::lock_guard lock(registrationsMutex);
    for (const Registration& r : registrations())
        if (r.interfaceClass == interfaceClass) windows.push_back(r.window);
    return windows;
}

}  // namespace pos::tk

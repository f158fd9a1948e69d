// Device-interface notifications on Windows: RegisterDeviceNotificationW for
// a window, which then gets WM_DEVICECHANGE with the system's broadcast
// header (read by decodeDeviceChange).
#include <cstring>

#include "toolkit/win32/windows_api.h"

#include <dbt.h>

#include "toolkit/window/device_notifications.h"

namespace pos::tk {
namespace {

class Win32DeviceNotifications final : public DeviceNotifications {
public:
    explicit Win32DeviceNotifications(HDEVNOTIFY handle) : handle_(handle) {}
    ~Win32DeviceNotifications() override { ::UnregisterDeviceNotification(handle_); }
    Win32DeviceNotifications(const Win32DeviceNotifications&) = delete;
    Win32DeviceNotifications& operator=(const Win32DeviceNotifications&) = delete;

private:
    HDEVNOTIFY handle_;
};

}  // namespace

std::unique_ptr<DeviceNotifications> registerDeviceInterfaceNotifications(WindowHandle window,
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
    return std::make_unique<Win32DeviceNotifications>(handle);
}

}  // namespace pos::tk

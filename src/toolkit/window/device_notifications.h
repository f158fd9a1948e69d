// Device arrival and removal as a window sees them. A window registers for
// the interfaces of one device class and then gets kDeviceChange with
// kDeviceArrival or kDeviceRemoveComplete in wParam and a broadcast header
// in lParam; decodeDeviceChange reads that header, so window code names no
// system type. On Windows registration is RegisterDeviceNotificationW; the
// headless backend delivers what a test or the simulated machine reports
// (headless::deliverDeviceInterfaceChange).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/window/window_handle.h"

namespace pos::tk {

namespace dbt {
inline constexpr std::uintptr_t kDeviceArrival = 0x8000;         // DBT_DEVICEARRIVAL
inline constexpr std::uintptr_t kDeviceRemoveComplete = 0x8004;  // DBT_DEVICEREMOVECOMPLETE
inline constexpr std::uint32_t kDeviceInterface = 5;             // DBT_DEVTYP_DEVICEINTERFACE
}  // namespace dbt

// A device interface class, laid out as a GUID.
struct InterfaceClass {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};

    friend bool operator==(const InterfaceClass& a, const InterfaceClass& b) noexcept;
    friend bool operator!=(const InterfaceClass& a, const InterfaceClass& b) noexcept { return !(a == b); }
};

// GUID_DEVINTERFACE_USB_DEVICE.
inline constexpr InterfaceClass kUsbDeviceInterface{0xA5DCBF10, 0x6530, 0x11D2,
                                                     {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};

// The broadcast header of a device-change message.
struct DeviceChange {
    std::uint32_t deviceType = 0;     // dbt::kDeviceInterface for interface notifications
    InterfaceClass interfaceClass;    // interface notifications only
    std::wstring devicePath;          // interface notifications only
};

// Reads the header a device-change message points to; nothing when lParam
// is null or the header's size is below the header's own.
[[nodiscard]] std::optional<DeviceChange> decodeDeviceChange(std::intptr_t lParam);
// The header of an interface notification as the system lays it out
// (size, type, reserved, class, UTF-16 path with its terminator).
[[nodiscard]] std::vector<std::uint8_t> encodeDeviceInterfaceChange(const InterfaceClass& interfaceClass,
                                                                    std::wstring_view devicePath);

// Holds a registration; dropping it ends the notifications.
class DeviceNotifications {
public:
    virtual ~DeviceNotifications() = default;
};

// Registers `window` for arrival and removal of the interfaces of a class;
// null when the window is not a live window of this backend.
[[nodiscard]] std::unique_ptr<DeviceNotifications> registerDeviceInterfaceNotifications(
    WindowHandle window, const InterfaceClass& interfaceClass);

}  // namespace pos::tk

// The device installer's driver update for the plug-and-play install path:
// an empty device information list and UpdateDriverForPlugAndPlayDevicesW.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/win32_error.h"

namespace pos {

namespace pnpflags {
inline constexpr std::uint32_t kInstallForce = 0x1;  // INSTALLFLAG_FORCE
}  // namespace pnpflags

// An empty device information list (SetupDiCreateDeviceInfoList, no class);
// destroyed with SetupDiDestroyDeviceInfoList when the object goes.
class DeviceInfoList {
public:
    virtual ~DeviceInfoList() = default;
};

struct DriverUpdateResult {
    Win32Error error = err::kSuccess;
    bool rebootRequired = false;
};

class PnpInstaller {
public:
    virtual ~PnpInstaller() = default;
    // SetupDiCreateDeviceInfoList(no class, parent window).
    [[nodiscard]] virtual Win32Error createDeviceInfoList(void* parentWindow, std::unique_ptr<DeviceInfoList>& list) = 0;
    // UpdateDriverForPlugAndPlayDevicesW(parent window, hardware id, INF path,
    // flags, reboot flag out).
    virtual DriverUpdateResult updateDriverForPlugAndPlayDevices(void* parentWindow, std::wstring_view hardwareId,
                                                                 std::wstring_view infPath,
                                                                 std::uint32_t flags) = 0;
};

}  // namespace pos

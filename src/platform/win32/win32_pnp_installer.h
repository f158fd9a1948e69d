// The real device installer's driver update (setupapi, newdev).
#pragma once

#include "platform/pnp_installer.h"

namespace pos::win32 {

class Win32PnpInstaller final : public PnpInstaller {
public:
    Win32Error createDeviceInfoList(void* parentWindow, std::unique_ptr<DeviceInfoList>& list) override;
    DriverUpdateResult updateDriverForPlugAndPlayDevices(void* parentWindow, std::wstring_view hardwareId,
                                                         std::wstring_view infPath, std::uint32_t flags) override;
};

}  // namespace pos::win32

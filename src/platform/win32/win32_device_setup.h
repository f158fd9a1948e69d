// The real Windows DeviceSetup service: setupapi, the configuration manager
// and the USB hub driver's requests.
#pragma once

#include "platform/device_setup.h"

namespace pos::win32 {

class Win32DeviceSetup final : public DeviceSetup {
public:
    Win32Error classDevices(DeviceInterfaceClass cls, std::unique_ptr<DeviceInfoSet>& set) override;
    std::optional<DevNode> firstChild(DevNode node) override;
    std::optional<DevNode> nextSibling(DevNode node) override;
    std::optional<std::wstring> deviceInstanceId(DevNode node, std::uint32_t bufferChars) override;
    Win32Error openUsbController(std::wstring_view devicePath, std::unique_ptr<UsbHubDevice>& hub) override;
    Win32Error openUsbHub(std::wstring_view hubName, std::unique_ptr<UsbHubDevice>& hub) override;
};

}  // namespace pos::win32

// The simulated DeviceSetup service: device information sets over the
// machine's device nodes, and USB hub requests answered from its USB tree.
#pragma once

#include "platform/device_setup.h"

namespace pos::sim {

class SimMachine;

class SimDeviceSetup final : public DeviceSetup {
public:
    explicit SimDeviceSetup(SimMachine& m) : m_(m) {}

    Win32Error classDevices(DeviceInterfaceClass cls, std::unique_ptr<DeviceInfoSet>& set) override;
    std::optional<DevNode> firstChild(DevNode node) override;
    std::optional<DevNode> nextSibling(DevNode node) override;
    std::optional<std::wstring> deviceInstanceId(DevNode node, std::uint32_t bufferChars) override;
    Win32Error openUsbController(std::wstring_view devicePath, std::unique_ptr<UsbHubDevice>& hub) override;
    Win32Error openUsbHub(std::wstring_view hubName, std::unique_ptr<UsbHubDevice>& hub) override;

private:
    SimMachine& m_;
};

// The name of a device interface class as scenarios and fault subjects write it.
const wchar_t* interfaceClassName(DeviceInterfaceClass cls) noexcept;

}  // namespace pos::sim

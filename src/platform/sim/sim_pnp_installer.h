// The simulated plug-and-play driver update: UpdateDriverForPlugAndPlayDevicesW
// installs the INF's model for the hardware id when a device of that id is
// present (scenario <pnp>) and the INF and its files are there.
#pragma once

#include "platform/pnp_installer.h"

namespace pos::sim {

class SimMachine;

class SimPnpInstaller final : public PnpInstaller {
public:
    explicit SimPnpInstaller(SimMachine& m) : m_(m) {}
    Win32Error createDeviceInfoList(void* parentWindow, std::unique_ptr<DeviceInfoList>& list) override;
    DriverUpdateResult updateDriverForPlugAndPlayDevices(void* parentWindow, std::wstring_view hardwareId,
                                                         std::wstring_view infPath, std::uint32_t flags) override;

private:
    SimMachine& m_;
};

}  // namespace pos::sim

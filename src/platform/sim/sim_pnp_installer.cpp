// The device installer's driver update on the simulated machine.
#include "platform/sim/sim_pnp_installer.h"

#include "base/text.h"
#include "platform/sim/sim_inf.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {


class SimDeviceInfoList final : public DeviceInfoList {
public:
    explicit SimDeviceInfoList(SimMachine& m)
        : m_(m), count_(m.handles, L"device information list", L"SetupDiCreateDeviceInfoList") {}
    ~SimDeviceInfoList() override {
        std::lock_guard lock(m_.mutex);
        ++m_.pnp.infoListsDestroyed;
    }

private:
    SimMachine& m_;
    SimHandleCount count_;
};

}  // namespace

Win32Error SimPnpInstaller::createDeviceInfoList(void* parentWindow, std::unique_ptr<DeviceInfoList>& list) {
    std::lock_guard lock(m_.mutex);
    list.reset();
    if (auto e = m_.faults.take(L"SetupDiCreateDeviceInfoList")) return *e;
    ++m_.pnp.infoListsCreated;
    list = std::make_unique<SimDeviceInfoList>(m_);
    return err::kSuccess;
}

DriverUpdateResult SimPnpInstaller::updateDriverForPlugAndPlayDevices(void* parentWindow, std::wstring_view hardwareId,
                                                                      std::wstring_view infPath, std::uint32_t flags) {
    std::lock_guard lock(m_.mutex);
    SimDriverUpdateCall call{parentWindow, std::wstring(hardwareId), std::wstring(infPath), flags, 0};
    if (auto e = m_.faults.take(L"UpdateDriverForPlugAndPlayDevicesW", hardwareId)) {
        call.error = *e;
    } else if (m_.os.is64Bit()) {
        // "Device Installations on 64-Bit Systems": this 32-bit program on a
        // 64-bit system is answered ERROR_IN_WOW64; only a 64-bit process
        // may update the drivers.
        call.error = err::kInWow64;
    } else {
        bool present = false;
        for (const auto& id : m_.pnp.presentHardwareIds) present = present || equalsNoCase(id, hardwareId);
        if (!present) {
            call.error = err::kNoSuchDevInst;
        } else {
            std::wstring installed, missing;
            call.error = installDriverFromInf(m_, infPath, L"", hardwareId, installed, missing);
        }
    }
    m_.pnp.updates.push_back(call);
    return DriverUpdateResult{call.error, false};
}

}  // namespace pos::sim

// A whole Windows PC in memory: OS facts, registry, clock, module resources,
// error texts and COM, with failures injected from the scenario. Later parts
// of the machine (spooler, services, devices) hang off the same object.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim_faults.h"
#include "platform/sim/sim_state.h"
#include "platform/sim/sim_spooler_state.h"
#include "platform/sim/sim_spooler_ports_state.h"
#include "platform/sim/sim_service_control_state.h"
#include "platform/sim/sim_device_setup_state.h"
#include "platform/sim/sim_pnp_installer_state.h"
#include "platform/sim/sim_file_system_state.h"
#include "platform/sim/sim_device_io_state.h"
#include "platform/sim/sim_shell_state.h"
#include "platform/sim/sim_bluetooth_state.h"

namespace pos::sim {

class SimMachine {
public:
    SimMachine();
    ~SimMachine();
    SimMachine(const SimMachine&) = delete;
    SimMachine& operator=(const SimMachine&) = delete;

    // The services as the program sees them.
    [[nodiscard]] Platform& platform() noexcept;

    // Registry set-up for scenarios and tests. path starts with the hive
    // ("HKLM\..." or "HKEY_LOCAL_MACHINE\..."); view 0, 32 or 64.
    void setRegistryString(const std::wstring& path, int view, const std::wstring& name, const std::wstring& text);
    void setRegistryDword(const std::wstring& path, int view, const std::wstring& name, std::uint32_t number);
    void addRegistryKey(const std::wstring& path, int view);
    void setResource(int id, const std::wstring& type, std::vector<std::uint8_t> bytes);

    std::recursive_mutex mutex;
    SimOs os;
    std::vector<SimRegKey> registry;
    SimClockState clock;
    SimComState com;
    std::vector<SimModuleResource> resources;
    SimSpoolerState spooler;
    SimSpoolerPortsState spoolerPorts;
    SimServicesState services;
    SimDevicesState devices;
    SimPnpInstallerState pnp;
    SimFilesState files;
    SimDeviceIoState deviceIo;
    SimShellState shell;
    SimBluetoothState bluetooth;
    SimFaults faults;

    // Finds the key seen through a view (32 or 64); null when absent.
    SimRegKey* findKey(const std::wstring& normalizedPath, int view);
    static std::wstring normalizeKeyPath(const std::wstring& path);

private:
    SimRegKey& keyFor(const std::wstring& path, int view);
    struct Services;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Platform> platform_;
};

}  // namespace pos::sim

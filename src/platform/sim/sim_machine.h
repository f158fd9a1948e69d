// A whole Windows PC in memory: OS facts, registry, clock, module resources,
// error texts and COM, with failures injected from the scenario. Later parts
// of the machine (spooler, services, devices) hang off the same object.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim_faults.h"
#include "platform/sim/sim_handles.h"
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
#include "platform/sim/sim_session_state.h"
#include "platform/sim/sim_scenario_record.h"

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

    // USB devices plugged in and out while the program runs. The listener
    // hears each USB device interface that arrives or goes (arrived, path),
    // outside the machine's lock; a test or the scenario runner passes it on
    // to the windows registered for device notifications.
    using UsbListener = std::function<void(bool arrived, const std::wstring& interfacePath)>;
    void setUsbListener(UsbListener listener);
    // Puts a device, written as a <printer>, <device> or <hub> element of a
    // scenario's devices section, on a free port of a hub; returns its USB
    // device interface path, or the reason it was refused in `error`.
    std::optional<std::wstring> plugUsbDevice(const std::wstring& hubName, int port, const std::string& deviceXml,
                                              std::wstring* error = nullptr);
    // Takes the device with that USB interface path off its hub port, with
    // its device node's interfaces; false when no present device has it.
    bool unplugUsbDevice(const std::wstring& interfacePath);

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
    SimSessionState session;
    SimFaults faults;
    SimScenarioRecord scenario;  // what the scenario gave of the hardware, for writing it back
    SimHandles handles;  // what the program has open on the machine

    // Whether protected print mode is on: the policy value is 1, or the
    // system says so. The spooler then refuses every driver but its own.
    [[nodiscard]] bool protectedPrintModeOn();

    // Finds the key seen through a view (32 or 64); null when absent.
    SimRegKey* findKey(const std::wstring& normalizedPath, int view);
    static std::wstring normalizeKeyPath(const std::wstring& path);

private:
    SimRegKey& keyFor(const std::wstring& path, int view);
    struct Services;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Platform> platform_;
    void tellUsbListener(bool arrived, const std::wstring& interfacePath);
    std::mutex usbListenerMutex_;
    UsbListener usbListener_;
};

}  // namespace pos::sim

/*
 * Makes a Bluetooth device's COM port appear in the device tree only after a set number of
 * lookups, counted separately for each device. Both entry points take the machine's lock and count
 * through countLookup. noteBluetoothPortLookup only counts, while simBluetoothPortLookup also
 * hands back the port once it has been published. A device is matched case-insensitively by its
 * twelve-digit address text.
 */
#include "platform/sim/sim_bluetooth_ports.h"

#include "base/text.h"
#include "platform/sim/sim_bluetooth.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

SimBluetoothDevice* deviceWithAddress(SimMachine& m, std::wstring_view address) {
    for (auto& d : m.bluetooth.devices)
        if (equalsNoCase(simBluetoothAddressText(d.info.address), address)) return &d;
    return nullptr;
}

// A COM port device node as the Bluetooth serial driver creates it.
SimDevNode comPortNode(const SimBluetoothDevice& d) {
    // The instance id, the hardware id and the interface path are all built from fixed strings
    // plus the address, and the interface path is lower-cased throughout.
    const std::wstring address = simBluetoothAddressText(d.info.address);
    const std::wstring service = L"{00001101-0000-1000-8000-00805F9B34FB}_LOCALMFG&0002";
    const std::wstring instance = L"7&1B2C3D4E&0&" + address + L"_C00000000";
    SimDevNode node;
    node.instanceId = L"BTHENUM\\" + service + L"\\" + instance;
    node.description = L"Standard Serial over Bluetooth link (" + d.comPort + L")";
    node.hardwareId = L"BTHENUM\\" + toLowerAscii(service);
    node.interfaces.emplace_back(DeviceInterfaceClass::ComPort,
                                 L"\\\\?\\BTHENUM#" + toLowerAscii(service) + L"#" + toLowerAscii(instance) +
                                     L"#{86e0d1e0-8089-11d0-9ce4-08003e301f73}");
    node.hasDeviceKey = true;
    node.deviceKeyValues[L"portname"] = d.comPort;
    return node;
}

// Devices without a COM port are neither counted nor published. The node is added only once: with
// portAfterLookups set to 2, the first two lookups add nothing and the third adds it.
SimBluetoothDevice* countLookup(SimMachine& m, std::wstring_view address) {
    SimBluetoothDevice* d = deviceWithAddress(m, address);
    if (!d || d->comPort.empty()) return nullptr;
    ++d->portLookups;
    if (!d->portPublished && d->portLookups > d->portAfterLookups) {
        d->portPublished = true;
        m.devices.nodes.push_back(comPortNode(*d));
    }
    return d;
}

}  // namespace

void noteBluetoothPortLookup(SimMachine& m, std::wstring_view address) {
    std::lock_guard lock(m.mutex);
    (void)countLookup(m, address);
}

bool simBluetoothPortLookup(SimMachine& m, std::wstring_view address, std::wstring& port) {
    std::lock_guard lock(m.mutex);
    const SimBluetoothDevice* d = countLookup(m, address);
    if (!d || !d->portPublished) return false;
    port = d->comPort;
    return true;
}

}  // namespace pos::sim

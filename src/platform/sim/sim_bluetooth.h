// The simulated Bluetooth service.
#pragma once

#include "platform/bluetooth.h"

namespace pos::sim {

class SimMachine;

class SimBluetooth final : public Bluetooth {
public:
    explicit SimBluetooth(SimMachine& m) : m_(m) {}

    Win32Error findFirstRadio() override;
    Win32Error findFirstDevice(const BluetoothSearchParams& params, BluetoothDeviceInfo& first,
                               std::unique_ptr<BluetoothDeviceFind>& find) override;
    Win32Error authenticateDevice(BluetoothDeviceInfo& device, std::wstring_view pin) override;
    std::optional<Win32Error> setSerialPortServiceState(const BluetoothDeviceInfo& device, bool enable) override;

private:
    SimMachine& m_;
};

// The address as twelve upper-case hexadecimal digits: the subject of the
// Bluetooth faults and the tail of a device's COM port instance id.
std::wstring simBluetoothAddressText(std::uint64_t address);

}  // namespace pos::sim

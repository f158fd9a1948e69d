// The virtual COM ports the system creates for paired Bluetooth devices. A
// device's port appears only after a set number of look-ups have missed it,
// so the pairing's retries can be exercised.
#pragma once

#include <string>
#include <string_view>

namespace pos::sim {

class SimMachine;

// Counts one look-up of the port of the device with this address (twelve
// hexadecimal digits, any case). Once the device's port is due it is added
// to the device tree as a present COM port device: its instance id ends in
// the address followed by "_" and one more component, and its hardware key
// holds the port name as "PortName".
void noteBluetoothPortLookup(SimMachine& m, std::wstring_view address);

// The same look-up answered from the Bluetooth state alone: true with the
// port name once the device's port has appeared.
[[nodiscard]] bool simBluetoothPortLookup(SimMachine& m, std::wstring_view address, std::wstring& port);

}  // namespace pos::sim

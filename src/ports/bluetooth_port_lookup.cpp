/*
 * Wraps FindBluetoothSerialPort as the pairing job's SerialPortLookup, bound to one device
 * installer.
 */
#include "ports/bluetooth_port_lookup.h"

#include "ports/bluetooth_serial_port.h"

namespace pos {

SerialPortLookup systemSerialPortLookup(DeviceSetup& setup) {
    // Captures setup by reference only, so every copy of the returned lookup depends on that
    // installer.
    return [&setup](std::wstring_view address, std::wstring& port) {
        return FindBluetoothSerialPort(setup, address, port);
    };
}

}  // namespace pos

#include "ports/bluetooth_port_lookup.h"

#include "ports/bluetooth_serial_port.h"

namespace pos {

SerialPortLookup systemSerialPortLookup(Platform& platform) {
    return [&platform](std::wstring_view address, std::wstring& port) {
        return FindBluetoothSerialPort(platform, address, port);
    };
}

}  // namespace pos

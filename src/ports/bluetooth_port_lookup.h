// The system's serial port look-up, in the form the pairing job takes it.
#pragma once

#include "devices/bluetooth_pairing.h"
#include "platform/device_setup.h"

namespace pos {

// FindBluetoothSerialPort on the given device installer, which must outlive
// the result.
[[nodiscard]] SerialPortLookup systemSerialPortLookup(DeviceSetup& setup);

}  // namespace pos

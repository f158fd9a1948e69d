// The system's serial port look-up, in the form the pairing job takes it.
#pragma once

#include "devices/bluetooth_pairing.h"
#include "platform/platform.h"

namespace pos {

// FindBluetoothSerialPort on the given platform, which must outlive the result.
[[nodiscard]] SerialPortLookup systemSerialPortLookup(Platform& platform);

}  // namespace pos

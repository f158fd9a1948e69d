// The serial port the system made for a paired Bluetooth device.
#pragma once

#include <string>
#include <string_view>

#include "platform/device_setup.h"

namespace pos {

// Looks through the present serial port devices for one whose instance id
// carries the device address (12 hex digits, any letter case) in its
// second-to-last "_" component, and gives its "PortName" (for example COM5).
// False when no such device has a port name yet, so the caller can retry.
[[nodiscard]] bool FindBluetoothSerialPort(DeviceSetup& setup, std::wstring_view address12hex, std::wstring& portName);

}  // namespace pos

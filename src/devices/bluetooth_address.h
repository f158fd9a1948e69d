// Bluetooth addresses as text: twelve upper-case hexadecimal digits, most
// significant byte first, in pairs joined by "-" for the device list
// (00-1B-10-5A-3C-0F) or without separators for the serial port look-up and
// the chosen port record (001B105A3C0F).
#pragma once

#include <cstdint>
#include <string>

namespace pos {

[[nodiscard]] std::wstring FormatBluetoothAddress(std::uint64_t address, bool withDashes);

}  // namespace pos

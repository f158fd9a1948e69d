// One spooler port as the wizard lists it, and the kinds of port.
#pragma once

#include <cstdint>
#include <string>

namespace pos {

enum class PortKind : std::int32_t {
    Usb = 0,
    Network = 1,
    Bluetooth = 2,
    Parallel = 3,
    Serial = 4,
    Custom = 5,
    Unclassified = 6,
};

struct PortEntry {
    PortKind kind = PortKind::Unclassified;
    std::wstring name;         // exactly as the spooler enumerates it
    std::wstring description;
    std::wstring monitor;
    std::wstring address;      // what raw output opens
    std::wstring deviceName;   // USB: the printer's product string
    std::uint32_t tcpPort = 9100;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

}  // namespace pos

// One spooler port as the wizard lists it; its kind says what the program
// does with it (ports/port_kind.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ports/port_kind.h"

namespace pos {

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

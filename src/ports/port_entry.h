// One spooler port as the wizard lists it, and the kinds of port.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// The kind's name where a port is listed as text ("usb", "network", ...);
// otherName names an unclassified port, which each listing words its own way.
constexpr std::wstring_view portKindName(PortKind kind, std::wstring_view otherName) noexcept {
    switch (kind) {
        case PortKind::Usb: return L"usb";
        case PortKind::Network: return L"network";
        case PortKind::Bluetooth: return L"bluetooth";
        case PortKind::Parallel: return L"parallel";
        case PortKind::Serial: return L"serial";
        case PortKind::Custom: return L"custom";
        default: return otherName;
    }
}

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

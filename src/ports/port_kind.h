// The kinds of port the wizard offers, and everything the program does
// differently for each: how a spooler port is recognised as one, how it is
// listed, how a test print is written to it, how its printer is asked for
// its state, how its row is shown and whether its port monitor has a
// settings dialog. One row of kPortKinds per kind: a new kind is a new
// enumerator and a new row, and the code that lists, writes, asks and shows
// looks its kind up here instead of naming kinds itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// What listing a port of the kind takes besides its spooler record.
enum class PortListing {
    NotListed,           // never recognised among the spooler's ports
    AsIs,                // the spooler's record; the address is the port's name
    AttachedUsbPrinter,  // listed only with a printer attached now, whose device path is the address
    TcpIpMonitor,        // the Standard TCP/IP monitor gives its host address and TCP port
};

// How a test print's bytes reach the printer.
enum class PortWrite {
    None,     // no raw output: the send fails at once, nothing is opened
    Device,   // one write to the device path (devicePathOfPort)
    Network,  // a TCP connection to the address the port monitor gives
};

// How the printer behind the port is asked for its state after a print.
enum class PortStatusRoad {
    None,     // the request can't be sent (RequestFailed)
    OneWay,   // the port can't carry an answer (NoAnswerExpected), nothing is opened
    Device,   // the device path opened for reading and writing
    Network,  // a new connection to the address the port monitor gives
};

struct PortKindInfo {
    PortKind kind;
    std::wstring_view name;             // where ports are listed as text ("usb"); empty: the listing's own word
    std::wstring_view namePrefix;       // a spooler port whose name starts so is of this kind; empty: none
    std::wstring_view descriptionMark;  // or, failing every prefix, whose description holds this; empty: none
    PortListing listing;
    PortWrite write;
    PortStatusRoad status;
    bool serialLine;         // a serial line: \\.\ path, default line settings, longer write limit
    bool rowShowsDevice;     // its row in the port list adds the printer's name ("USB001 - RX-POS58")
    bool hasSettingsDialog;  // its port monitor has a configuration dialog ("btn_configure_port")
};

// Indexed by the kind's value.
inline constexpr std::array<PortKindInfo, 7> kPortKinds{{
    //  kind                   name          prefix  description  listing                          write               status                   serial rowDevice dialog
    {PortKind::Usb,          L"usb",       L"USB", L"",        PortListing::AttachedUsbPrinter, PortWrite::Device,  PortStatusRoad::Device,  false, true,  false},
    {PortKind::Network,      L"network",   L"",    L"TCP/IP",  PortListing::TcpIpMonitor,       PortWrite::Network, PortStatusRoad::Network, false, false, true},
    // A Bluetooth printer's serial port is asked as any serial port is; it takes no raw print.
    {PortKind::Bluetooth,    L"bluetooth", L"",    L"",        PortListing::NotListed,          PortWrite::None,    PortStatusRoad::Device,  true,  false, false},
    {PortKind::Parallel,     L"parallel",  L"LPT", L"",        PortListing::AsIs,               PortWrite::Device,  PortStatusRoad::OneWay,  false, false, true},
    {PortKind::Serial,       L"serial",    L"COM", L"",        PortListing::AsIs,               PortWrite::Device,  PortStatusRoad::Device,  true,  true,  true},
    {PortKind::Custom,       L"custom",    L"",    L"",        PortListing::NotListed,          PortWrite::None,    PortStatusRoad::None,    false, false, false},
    {PortKind::Unclassified, L"",          L"",    L"",        PortListing::NotListed,          PortWrite::None,    PortStatusRoad::None,    false, false, false},
}};

// Spooler ports never offered, whatever their description says.
inline constexpr std::array<std::wstring_view, 3> kPortPrefixesNotOffered{L"FILE", L"SHRFAX", L"PORTPROMPT"};

// The row of a kind; an unknown value reads as Unclassified.
[[nodiscard]] constexpr const PortKindInfo& portKindInfo(PortKind kind) noexcept {
    const auto index = static_cast<std::size_t>(kind);
    return index < kPortKinds.size() ? kPortKinds[index] : kPortKinds[static_cast<std::size_t>(PortKind::Unclassified)];
}

// The kind's name where a port is listed as text ("usb", "network", ...);
// otherName names a kind without one, which each listing words its own way.
[[nodiscard]] constexpr std::wstring_view portKindName(PortKind kind, std::wstring_view otherName) noexcept {
    const std::wstring_view name = portKindInfo(kind).name;
    return name.empty() ? otherName : name;
}

// The kind of a spooler port by its name and description: the first kind
// whose name prefix it starts with, none for a prefix never offered, else the
// first kind whose description mark it holds; none when nothing applies.
[[nodiscard]] std::optional<PortKind> portKindOfSpoolerPort(std::wstring_view name, std::wstring_view description) noexcept;

}  // namespace pos

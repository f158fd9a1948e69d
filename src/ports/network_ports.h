// Standard TCP/IP ports: adding one through the TCP/IP port monitor, reading
// a port's host address and TCP port back, and the spooler's configuration
// dialog of a port.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/spooler_ports.h"

namespace pos {

// Adds a raw TCP port (SNMP off, no queue). False when the monitor can't be
// opened or refuses, and when the name (over 63 characters) or the address
// (over 15 characters, the width of the monitor's IP address field) does not
// fit the monitor's record: such a port is never created with a cut name or
// address.
[[nodiscard]] bool AddNetworkPort(SpoolerPorts& ports, std::wstring_view portName, std::wstring_view hostAddress,
                                  std::uint32_t tcpPort);

// The host address and TCP port of a TCP/IP port; the outputs are written
// only when true.
[[nodiscard]] bool ReadNetworkPortConfig(SpoolerPorts& ports, std::wstring_view portName, std::wstring& hostAddress,
                                         std::uint32_t& tcpPort);

// Opens the spooler's configuration dialog of the port and waits for it:
// 0, or the system error code (1223 when the user cancelled).
[[nodiscard]] Win32Error ConfigurePort(SpoolerPorts& ports, void* ownerWindow, std::wstring_view portName);

}  // namespace pos

// State of the simulated spooler's ports, filled by the scenario's
// <spoolerports> section: the port list in enumeration order, the records the
// Standard TCP/IP monitor keeps, and what each port's configuration dialog
// answers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/spooler_ports.h"

namespace pos::sim {

inline constexpr const wchar_t* kTcpMonitorName = L"Standard TCP/IP Port";

struct SimSpoolerPortsState {
    std::vector<PortInfo2> ports;                       // EnumPortsW order
    std::map<std::wstring, PortData1> tcpRecords;       // by exact port name
    std::map<std::wstring, Win32Error> configureResults;  // ConfigurePortW per port; 0 when absent
    std::vector<std::wstring> configuredPorts;          // ConfigurePortW calls, in order
    std::uint64_t calls = 0;                            // platform calls made, for benchmarks
};

}  // namespace pos::sim

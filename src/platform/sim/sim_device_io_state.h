// State of the simulated machine's DeviceIo service, filled by the scenario's
// <ports> section: the devices raw output can open (USB printer interfaces,
// parallel and serial ports) with the way each printer answers status
// requests, the serial ports' default configurations, and the network
// printers the scenario runner plays on 127.0.0.1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/device_io.h"
#include "platform/sockets.h"
#include "platform/sim/sim_printer_answers.h"
#include "platform/win32_error.h"

namespace pos::sim {

// One device as CreateFileW finds it by path.
struct SimRawDevice {
    std::wstring path;                      // exact, case-blind: "\\.\COM3", "LPT1:", "\\?\usb#vid_..."
    Win32Error openError = err::kSuccess;   // refuses to open with this error
    bool stall = false;                     // takes nothing: every write stays pending until cancelled
    std::optional<std::uint32_t> takeAtMost;  // takes only this many bytes of a write
    std::vector<std::uint8_t> received;     // every byte taken, in order
    std::optional<SerialConfig> appliedConfig;  // last serial configuration accepted
    SimPrinterAnswers answers;              // how it answers status requests (ready unless told)
    std::vector<std::uint8_t> pendingAnswer;  // answer bytes written back but not yet read
    std::uint32_t answerDueTick = 0;        // when the pending answer arrives (virtual clock)
    std::vector<std::uint8_t> answered;     // every byte read back, in order
    std::optional<std::uint32_t> readTimeoutMs;  // last serial read time-out applied
    int opens = 0;
    int readWriteOpens = 0;                 // of the opens, those for reading and writing
    int writes = 0;
    int cancelledWrites = 0;
    int reads = 0;
    int cancelledReads = 0;
};

// A printer on a Standard TCP/IP port, played for real on 127.0.0.1 by the
// scenario runner (the machine itself has no network).
struct SimNetworkPrinter {
    std::wstring portName;                  // the spooler's port it stands behind (may be empty)
    std::optional<std::uint32_t> address;   // its address on the machine's simulated LAN (network byte order)
    std::uint16_t tcpPort = 9100;           // the raw port it listens on at that address
    std::string snmpName;                   // the bytes it says for sysDescr.0 and hrDeviceDescr.1; empty: no SNMP
    SimPrinterAnswers answers;
};

// A host name the simulated resolver knows.
struct SimHostName {
    std::wstring name;
    std::uint32_t address = 0;              // network byte order
    std::uint32_t answerDelayMs = 0;        // real time the resolver takes for it (a slow name server)
};

// A serial port's default configuration, as GetDefaultCommConfigW reads it.
struct SimSerialDefault {
    std::wstring name;                      // "COM3": no prefix, no colon
    SerialConfig config;
};

struct SimDeviceIoState {
    std::vector<SimRawDevice> devices;
    std::vector<SimSerialDefault> serialDefaults;
    std::vector<SimNetworkPrinter> networkPrinters;
    std::vector<Ipv4Adapter> adapters;          // the machine's network adapters (none: loopback only)
    std::vector<SimHostName> hostNames;
    std::vector<std::wstring> openedPaths;      // every path CreateFileW was asked for
    std::vector<std::wstring> configQueries;    // every name GetDefaultCommConfigW was asked for
    std::vector<std::uint32_t> waitLimits;      // the wait limit of every write, in order
    std::vector<std::uint32_t> readLimits;      // the wait limit of every read, in order

    // The device at a path (case-blind); null when absent.
    SimRawDevice* find(const std::wstring& path);
};

}  // namespace pos::sim

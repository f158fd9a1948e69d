// The printer search of the network: every address of the given ranges is
// asked with a non-blocking TCP connect on the printers' raw ports (at most
// `concurrency` connects in flight, each address and port once); a port
// that accepts is a candidate, asked its state with the real-time status
// request on a new connection and its name over SNMP. Each printer found
// is handed to the callback as soon as it is known, while the search goes
// on. A stop request ends the search at its next step; every socket and
// thread it used is closed and joined before it returns.
//
// The search keeps its time: each wait is at most kLongestWaitMs, and the
// whole search ends after totalLimitMs (at most kLongestSearchMs) with what
// it found by then, so a network that answers slowly, or on every address,
// can't keep it going.
//
// Only the ranges given are searched: an empty list searches nothing.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "discovery/ipv4_range.h"
#include "output/printer_status.h"
#include "platform/sockets.h"

namespace pos::discovery {

// The raw ports of receipt and label printers (9100) and of multi-port
// print servers (9101 to 9103).
inline constexpr std::uint16_t kPrinterPorts[] = {9100, 9101, 9102, 9103};

// The longest single wait (a connect, an answer): a printer on the LAN
// answers in milliseconds, and a candidate is asked at most six times.
inline constexpr std::uint32_t kLongestWaitMs = 5000;
// The longest whole search. A /24 at the default waits is asked within
// seconds (254 addresses x 4 ports, 64 connects of at most 500 ms at a
// time) and a /22 within a minute, with time to spare for the printers'
// answers.
inline constexpr std::uint32_t kLongestSearchMs = 120000;

struct SearchOptions {
    std::vector<Ipv4Range> ranges;
    std::vector<std::uint16_t> tcpPorts{std::begin(kPrinterPorts), std::end(kPrinterPorts)};
    StatusQuery query = StatusQuery::EscPos;  // None: the state is not asked (NotSupported)
    // Each up to kLongestWaitMs.
    std::uint32_t connectLimitMs = 500;       // each connect of the sweep and of the state question
    std::uint32_t answerLimitMs = 500;        // each status answer, and the SNMP answers together
    // The whole search, up to kLongestSearchMs. When it runs out, no more
    // is asked: every port that accepted a connect is still reported, with
    // what it said by then (NoAnswer when it had not answered).
    std::uint32_t totalLimitMs = kLongestSearchMs;
    std::uint16_t snmpPort = 161;
    std::size_t concurrency = 64;             // connects in flight (1 to 64)
    std::size_t probeThreads = 8;             // candidates asked at once
};

struct FoundPrinter {
    std::uint32_t address = 0;  // host byte order
    std::uint16_t tcpPort = 0;
    PrinterState state = PrinterState::NoAnswer;
    std::wstring name;          // empty when SNMP said nothing
};

struct SearchSummary {
    std::uint64_t asked = 0;    // connects started
    std::size_t found = 0;
    SocketError error = 0;      // the socket library could not start (nothing was asked)
    bool timeUp = false;        // ended at totalLimitMs, before every address was asked
};

// Called once per printer found, on one of the search's threads, never two
// at once.
using FoundCallback = std::function<void(const FoundPrinter&)>;

// Runs the search on the calling thread (and a few helper threads it joins).
SearchSummary SearchNetwork(Sockets& sockets, const SearchOptions& options, const std::atomic<bool>& stop,
                            const FoundCallback& found) noexcept;

}  // namespace pos::discovery

/*
 * Simulates the spooler's port list and the TCP/IP monitor's Xcv interface on the machine's
 * spoolerPorts state. Every call takes the machine's lock and bumps that state's call counter
 * before anything can fail. openXcv hands out a SimXcvHandle on the monitor (empty port) or on one
 * existing port. Only a monitor handle's addPort adds a port: it appends the port entry and stores
 * its configuration record, which a later port handle's getConfigInfo returns. configurePort logs
 * each port it is asked about and answers with a scenario-set result per port.
 */
#include "platform/sim/sim_spooler_ports.h"

#include <algorithm>

#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_service_control.h"

namespace pos::sim {
namespace {

using spool::kInvalidPrinterName;
using spool::kUnknownPort;

// The text that follows the prefix must be exactly the TCP/IP monitor's name.
constexpr std::wstring_view kXcvMonitorPrefix = L",XcvMonitor ";
// The text that follows the prefix is the port name.
constexpr std::wstring_view kXcvPortPrefix = L",XcvPort ";

// Counts UTF-16 units against the record's fixed field capacities.
bool fits(const std::wstring& text, std::size_t chars) { return text.size() <= chars; }

// A handle on the TCP/IP monitor (port empty) or on one port.
class SimXcvHandle final : public XcvHandle {
public:
    SimXcvHandle(SimMachine& m, std::wstring port)
        : m_(m), count_(m.handles, L"printer", L"OpenPrinterW Xcv " + port), port_(std::move(port)) {}

    // The call counter is bumped even when the call fails.
    Win32Error addPort(const PortData1& record) override {
        std::lock_guard lock(m_.mutex);
        ++m_.spoolerPorts.calls;
        if (auto e = m_.faults.take(L"XcvDataW", L"AddPort")) return *e;
        if (!port_.empty()) return err::kInvalidParameter;  // a port handle does not add ports
        // The version, record size, required names, field lengths and protocol (raw or LPR only)
        // are all checked before any state changes.
        if (record.version != 1 || record.size != PortData1::kRecordSize || record.portName.empty() ||
            record.hostAddress.empty() || !fits(record.portName, PortData1::kPortNameChars) ||
            !fits(record.hostAddress, PortData1::kHostAddressChars) ||
            !fits(record.ipAddress, PortData1::kIpAddressChars) ||
            (record.protocol != PortData1::kProtocolRaw && record.protocol != PortData1::kProtocolLpr))
            return err::kInvalidParameter;
        auto& ports = m_.spoolerPorts.ports;
        // Port names are compared with exact case here, unlike the printer-name checks in the
        // spooler.
        if (std::any_of(ports.begin(), ports.end(), [&](const PortInfo2& p) { return p.name == record.portName; }))
            return err::kAlreadyExists;
        ports.push_back(PortInfo2{record.portName, kTcpMonitorName, kTcpMonitorName, 3, 0});
        // The configuration record is kept by port name for getConfigInfo on a port handle.
        m_.spoolerPorts.tcpRecords[record.portName] = record;
        return err::kSuccess;
    }

    Result<PortData1> getConfigInfo() override {
        std::lock_guard lock(m_.mutex);
        ++m_.spoolerPorts.calls;
        if (auto e = m_.faults.take(L"XcvDataW", L"GetConfigInfo")) return Result<PortData1>::failure(*e);
        const auto it = m_.spoolerPorts.tcpRecords.find(port_);
        // A monitor handle (empty port) and a port with no TCP record both fail.
        if (port_.empty() || it == m_.spoolerPorts.tcpRecords.end())
            return Result<PortData1>::failure(err::kInvalidParameter);
        return Result<PortData1>::success(it->second);
    }

private:
    SimMachine& m_;
    SimHandleCount count_;
    std::wstring port_;
};

}  // namespace

Result<std::vector<PortInfo2>> SimSpoolerPorts::enumPorts() {
    std::lock_guard lock(m_.mutex);
    ++m_.spoolerPorts.calls;
    if (auto e = m_.faults.take(L"EnumPortsW")) return Result<std::vector<PortInfo2>>::failure(*e);
    // The ports are the spooler's: a stopped spooler answers no RPC.
    if (!spoolerServiceRunning(m_)) return Result<std::vector<PortInfo2>>::failure(spool::kRpcServerUnavailable);
    return Result<std::vector<PortInfo2>>::success(m_.spoolerPorts.ports);
}

Win32Error SimSpoolerPorts::openXcv(std::wstring_view printerName, std::unique_ptr<XcvHandle>& handle) {
    handle.reset();
    std::lock_guard lock(m_.mutex);
    ++m_.spoolerPorts.calls;
    if (auto e = m_.faults.take(L"OpenPrinterW", printerName)) return *e;
    if (!spoolerServiceRunning(m_)) return spool::kRpcServerUnavailable;
    // The names are compared exactly. Any printer name without one of the two Xcv prefixes is
    // refused.
    if (printerName.substr(0, kXcvMonitorPrefix.size()) == kXcvMonitorPrefix) {
        if (printerName.substr(kXcvMonitorPrefix.size()) != kTcpMonitorName) return kInvalidPrinterName;
        handle = std::make_unique<SimXcvHandle>(m_, std::wstring());
        return err::kSuccess;
    }
    if (printerName.substr(0, kXcvPortPrefix.size()) == kXcvPortPrefix) {
        const std::wstring port(printerName.substr(kXcvPortPrefix.size()));
        const auto& ports = m_.spoolerPorts.ports;
        // A port the TCP/IP monitor keeps a record of exists; others are looked up.
        if (!m_.spoolerPorts.tcpRecords.count(port) && std::none_of(ports.begin(), ports.end(), [&](const PortInfo2& p) { return p.name == port; }))
            return kInvalidPrinterName;
        handle = std::make_unique<SimXcvHandle>(m_, port);
        return err::kSuccess;
    }
    return kInvalidPrinterName;
}

Win32Error SimSpoolerPorts::configurePort(void* ownerWindow, std::wstring_view portName) {
    std::lock_guard lock(m_.mutex);
    ++m_.spoolerPorts.calls;
    // The name is logged before the fault check, so faulted and unknown-port calls are recorded
    // too.
    m_.spoolerPorts.configuredPorts.emplace_back(portName);
    if (auto e = m_.faults.take(L"ConfigurePortW", portName)) return *e;
    const auto& ports = m_.spoolerPorts.ports;
    if (std::none_of(ports.begin(), ports.end(), [&](const PortInfo2& p) { return p.name == portName; }))
        return kUnknownPort;
    // A port with no scenario result configures successfully.
    const auto it = m_.spoolerPorts.configureResults.find(std::wstring(portName));
    return it == m_.spoolerPorts.configureResults.end() ? err::kSuccess : it->second;
}

}  // namespace pos::sim

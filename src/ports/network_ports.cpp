/*
 * Builds the requests that go through the spooler's Xcv handles. AddNetworkPort fills a
 * raw-protocol port record and hands it to the Standard TCP/IP monitor's handle.
 * ReadNetworkPortConfig opens the port's own handle and reads its configuration back.
 * ConfigurePort passes straight to the spooler's dialog.
 */
#include "ports/network_ports.h"

#include <memory>

#include "base/text.h"

namespace pos {
namespace {

constexpr std::wstring_view kTcpMonitor = L",XcvMonitor Standard TCP/IP Port";
// %s takes the port name; ",XcvPort " is 9 characters, so a port name longer than 250 characters
// overflows the 259-character limit below.
constexpr std::wstring_view kXcvPortFormat = L",XcvPort %s";
constexpr std::size_t kPrinterNameChars = 259;  // the formatted name's buffer, terminator excluded

}  // namespace

bool AddNetworkPort(SpoolerPorts& ports, std::wstring_view portName, std::wstring_view hostAddress,
                    std::uint32_t tcpPort) {
    // The address goes into both the host address and the IP address field;
    // the narrower one bounds it.
    if (portName.size() > PortData1::kPortNameChars || hostAddress.size() > PortData1::kIpAddressChars ||
        hostAddress.size() > PortData1::kHostAddressChars)
        return false;
    PortData1 record;
    record.portName = std::wstring(portName);
    record.version = 1;
    record.protocol = PortData1::kProtocolRaw;
    record.size = PortData1::kRecordSize;
    record.hostAddress = std::wstring(hostAddress);
    record.ipAddress = std::wstring(hostAddress);
    record.portNumber = tcpPort;
    std::unique_ptr<XcvHandle> monitor;
    // The record is complete before the monitor is opened, and the handle is destroyed when
    // monitor goes out of scope on either return.
    if (ports.openXcv(kTcpMonitor, monitor) != err::kSuccess || !monitor) return false;
    return monitor->addPort(record) == err::kSuccess;
}

bool ReadNetworkPortConfig(SpoolerPorts& ports, std::wstring_view portName, std::wstring& hostAddress,
                           std::uint32_t& tcpPort) {
    const std::wstring name = fillFormat(kXcvPortFormat, portName);
    if (name.size() > kPrinterNameChars) return false;  // a cut name would open another port
    std::unique_ptr<XcvHandle> port;
    if (ports.openXcv(name, port) != err::kSuccess || !port) return false;
    auto config = port->getConfigInfo();
    if (!config.ok()) return false;
    // Moving out only after every check has passed leaves the outputs untouched on each failure
    // path above.
    hostAddress = std::move(config.value.hostAddress);
    tcpPort = config.value.portNumber;
    return true;
}

Win32Error ConfigurePort(SpoolerPorts& ports, void* ownerWindow, std::wstring_view portName) {
    return ports.configurePort(ownerWindow, portName);
}

}  // namespace pos

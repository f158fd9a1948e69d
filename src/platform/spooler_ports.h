// The spooler's ports: enumeration, the Standard TCP/IP port monitor's
// transceive calls ("AddPort", "GetConfigInfo") and the port configuration
// dialog.
//
// Records are typed; the implementation owns the two-call forms and the
// monitor's fixed record layout. A text that does not fit its field of that
// layout is refused (87), never cut.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_error.h"

namespace pos {

// PORT_INFO_2.
struct PortInfo2 {
    std::wstring name;
    std::wstring monitor;
    std::wstring description;
    std::uint32_t type = 0;
    std::uint32_t reserved = 0;
};

// The Standard TCP/IP port monitor's PORT_DATA_1. The texts have fixed
// widths in the monitor's record (characters, terminator excluded).
struct PortData1 {
    static constexpr std::size_t kPortNameChars = 63;
    static constexpr std::size_t kHostAddressChars = 48;
    static constexpr std::size_t kSnmpCommunityChars = 32;
    static constexpr std::size_t kQueueChars = 32;
    static constexpr std::size_t kIpAddressChars = 15;
    static constexpr std::uint32_t kRecordSize = 964;
    static constexpr std::uint32_t kProtocolRaw = 1;
    static constexpr std::uint32_t kProtocolLpr = 2;

    std::wstring portName;
    std::uint32_t version = 1;
    std::uint32_t protocol = kProtocolRaw;
    std::uint32_t size = kRecordSize;
    std::uint32_t reserved = 0;
    std::wstring hostAddress;
    std::wstring snmpCommunity;
    std::uint32_t doubleSpool = 0;
    std::wstring queue;
    std::wstring ipAddress;
    std::uint32_t portNumber = 0;
    std::uint32_t snmpEnabled = 0;
    std::uint32_t snmpDevIndex = 0;

    friend bool operator==(const PortData1&, const PortData1&) = default;
};

// A printer handle opened for transceive calls (",XcvMonitor ..." or
// ",XcvPort ..."); closed when the object goes.
class XcvHandle {
public:
    virtual ~XcvHandle() = default;
    // XcvDataW "AddPort" with the record: 0 when the monitor added the port;
    // otherwise the call's error, or the status the monitor answered (a call
    // that went through can still carry a refusal, such as 183 for a taken name).
    virtual Win32Error addPort(const PortData1& port) = 0;
    // XcvDataW "GetConfigInfo" (CONFIG_INFO_DATA_1, version 1): the port's
    // record; the call's error or the monitor's status otherwise.
    virtual Result<PortData1> getConfigInfo() = 0;
};

class SpoolerPorts {
public:
    virtual ~SpoolerPorts() = default;

    // EnumPortsW on the local spooler, level 2.
    virtual Result<std::vector<PortInfo2>> enumPorts() = 0;

    // OpenPrinterW(name, SERVER_ACCESS_ADMINISTER, no data type, no device mode).
    virtual Win32Error openXcv(std::wstring_view printerName, std::unique_ptr<XcvHandle>& handle) = 0;

    // ConfigurePortW(no server, owner window, port name): 0, or the thread's
    // last error after a failed call (1223 when the user cancelled).
    virtual Win32Error configurePort(void* ownerWindow, std::wstring_view portName) = 0;
};

}  // namespace pos

/*
 * Backs the spooler ports service with winspool. enumPorts lists port records, and openXcv opens a
 * handle with administer access and wraps it in Win32XcvHandle. That handle's addPort and
 * getConfigInfo exchange the Standard TCP/IP monitor's PORT_DATA_1 and CONFIG_INFO_DATA_1 records
 * through XcvDataW. The static_asserts pin these local layouts to the sizes and character counts
 * the platform's PortData1 expects. putText and getText move strings between std::wstring and the
 * fixed WCHAR arrays. configurePort hands a port name to ConfigurePortW.
 */
#include "platform/win32/win32_spooler_ports.h"

#include <cstddef>
#include <cstring>
#include <cwchar>
#include <vector>

#include "base/unique_handle.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/windows_api.h"
#include <winspool.h>

namespace pos::win32 {
namespace {

// The Standard TCP/IP port monitor's records, as its driver kit header lays
// them out.
constexpr std::size_t kMaxPortNameLen = 64;
// Each length counts the terminating zero, so a field holds one character fewer; the asserts
// further down check this against PortData1.
constexpr std::size_t kMaxNetworkNameLen = 49;
constexpr std::size_t kMaxSnmpCommunityStrLen = 33;
constexpr std::size_t kMaxQueueNameLen = 33;
constexpr std::size_t kMaxIpAddrStrLen = 16;
constexpr std::size_t kReservedByteArraySize = 540;

struct PORT_DATA_1 {
    WCHAR sztPortName[kMaxPortNameLen];
    DWORD dwVersion;
    DWORD dwProtocol;
    DWORD cbSize;
    DWORD dwReserved;
    WCHAR sztHostAddress[kMaxNetworkNameLen];
    WCHAR sztSNMPCommunity[kMaxSnmpCommunityStrLen];
    DWORD dwDoubleSpool;
    WCHAR sztQueue[kMaxQueueNameLen];
    WCHAR sztIPAddress[kMaxIpAddrStrLen];
    BYTE Reserved[kReservedByteArraySize];
    DWORD dwPortNumber;
    DWORD dwSNMPEnabled;
    DWORD dwSNMPDevIndex;
};
static_assert(sizeof(PORT_DATA_1) == PortData1::kRecordSize);
// The fields before dwPortNumber add up to 950 bytes (128+16+98+66+4+66+32+540); DWORD alignment
// pads this to 952. A layout drift therefore fails the build instead of sending a misread record.
static_assert(offsetof(PORT_DATA_1, dwPortNumber) == 952);

struct CONFIG_INFO_DATA_1 {
    BYTE Reserved[128];
    DWORD dwVersion;
};
// 128 reserved bytes plus one DWORD version gives 132.
static_assert(sizeof(CONFIG_INFO_DATA_1) == 132);

static_assert(kMaxPortNameLen - 1 == PortData1::kPortNameChars);
static_assert(kMaxNetworkNameLen - 1 == PortData1::kHostAddressChars);
static_assert(kMaxIpAddrStrLen - 1 == PortData1::kIpAddressChars);

constexpr DWORD kAddPortOutputBytes = 260;
constexpr DWORD kConfigOutputBytes = 4096;

// Copies a text into a fixed field with its terminator; false when it does not fit.
template <std::size_t N>
bool putText(WCHAR (&field)[N], const std::wstring& text) {
    // With N = 16 (sztIPAddress), a 15-character text fits together with its zero. A 16-character
    // text returns false rather than being truncated.
    if (text.size() >= N) return false;
    std::memcpy(field, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    return true;
}

// A fixed field's text, up to its terminator or the end of the field.
template <std::size_t N>
std::wstring getText(const WCHAR (&field)[N]) {
    // Bounding wcsnlen by N means a field with no terminator yields N characters and never reads
    // past the array.
    return std::wstring(field, ::wcsnlen(field, N));
}

std::wstring textOf(const wchar_t* p) { return p ? std::wstring(p) : std::wstring(); }

class Win32XcvHandle final : public XcvHandle {
public:
    explicit Win32XcvHandle(HANDLE h) : handle_(h) {}

    Win32Error addPort(const PortData1& port) override {
        PORT_DATA_1 data{};
        // If any one text is too long, the whole port is rejected with ERROR_INVALID_PARAMETER
        // before anything is sent.
        if (!putText(data.sztPortName, port.portName) || !putText(data.sztHostAddress, port.hostAddress) ||
            !putText(data.sztSNMPCommunity, port.snmpCommunity) || !putText(data.sztQueue, port.queue) ||
            !putText(data.sztIPAddress, port.ipAddress))
            return ERROR_INVALID_PARAMETER;
        data.dwVersion = port.version;
        data.dwProtocol = port.protocol;
        data.cbSize = port.size;
        data.dwReserved = port.reserved;
        data.dwDoubleSpool = port.doubleSpool;
        data.dwPortNumber = port.portNumber;
        data.dwSNMPEnabled = port.snmpEnabled;
        data.dwSNMPDevIndex = port.snmpDevIndex;
        // The vector holds a full record, which is more than the 260 bytes declared to XcvDataW,
        // so the declared size always lies inside it.
        std::vector<BYTE> output(sizeof(PORT_DATA_1));
        DWORD needed = 0;
        DWORD status = ERROR_SUCCESS;
        // There are two error layers: a false return means the call itself failed (GetLastError).
        // A true return carries the monitor's own result in status.
        if (!::XcvDataW(handle_.get(), L"AddPort", reinterpret_cast<PBYTE>(&data), sizeof(data), output.data(),
                        kAddPortOutputBytes, &needed, &status))
            return ::GetLastError();
        return status;
    }

    Result<PortData1> getConfigInfo() override {
        CONFIG_INFO_DATA_1 request{};
        request.dwVersion = 1;
        // The buffer is kept in DWORD units so the reply is aligned; 1024 elements make exactly
        // the 4096 declared bytes.
        std::vector<DWORD> output(kConfigOutputBytes / sizeof(DWORD));
        DWORD needed = 0;
        DWORD status = ERROR_SUCCESS;
        if (!::XcvDataW(handle_.get(), L"GetConfigInfo", reinterpret_cast<PBYTE>(&request), sizeof(request),
                        reinterpret_cast<PBYTE>(output.data()), kConfigOutputBytes, &needed, &status))
            return Result<PortData1>::failure(::GetLastError());
        if (status != ERROR_SUCCESS) return Result<PortData1>::failure(status);
        // A reply shorter than one whole record is refused, so unwritten bytes are never read as
        // fields.
        if (needed < sizeof(PORT_DATA_1)) return Result<PortData1>::failure(ERROR_INVALID_DATA);
        PORT_DATA_1 data;
        // The record is copied into a local struct before its strings and numbers are read.
        std::memcpy(&data, output.data(), sizeof(data));
        PortData1 port;
        port.portName = getText(data.sztPortName);
        port.version = data.dwVersion;
        port.protocol = data.dwProtocol;
        port.size = data.cbSize;
        port.reserved = data.dwReserved;
        port.hostAddress = getText(data.sztHostAddress);
        port.snmpCommunity = getText(data.sztSNMPCommunity);
        port.doubleSpool = data.dwDoubleSpool;
        port.queue = getText(data.sztQueue);
        port.ipAddress = getText(data.sztIPAddress);
        port.portNumber = data.dwPortNumber;
        port.snmpEnabled = data.dwSNMPEnabled;
        port.snmpDevIndex = data.dwSNMPDevIndex;
        return Result<PortData1>::success(std::move(port));
    }

private:
    UniquePrinter handle_;
};

}  // namespace

Result<std::vector<PortInfo2>> Win32SpoolerPorts::enumPorts() {
    using R = Result<std::vector<PortInfo2>>;
    DWORD needed = 0;
    DWORD returned = 0;
    // The first call passes no buffer and only learns the size. A zero size with an error other
    // than ERROR_INSUFFICIENT_BUFFER is a failure; any other zero size, or an unexpected success,
    // means an empty list.
    if (::EnumPortsW(nullptr, 2, nullptr, 0, &needed, &returned) || needed == 0) {
        const DWORD error = ::GetLastError();
        return needed == 0 && error != ERROR_INSUFFICIENT_BUFFER && error != ERROR_SUCCESS ? R::failure(error)
                                                                                           : R::success({});
    }
    // Kept in pointer-sized units so the records are aligned.
    std::vector<std::uintptr_t> buffer((needed + sizeof(std::uintptr_t) - 1) / sizeof(std::uintptr_t));
    if (!::EnumPortsW(nullptr, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed, &returned))
        return R::failure(::GetLastError());
    // The records sit at the start of the buffer, and their string pointers point elsewhere in the
    // same buffer. Every string is therefore copied out by textOf before the buffer goes away.
    const auto* info = reinterpret_cast<const PORT_INFO_2W*>(buffer.data());
    std::vector<PortInfo2> ports;
    ports.reserve(returned);
    for (DWORD i = 0; i < returned; ++i)
        ports.push_back(PortInfo2{textOf(info[i].pPortName), textOf(info[i].pMonitorName),
                                  textOf(info[i].pDescription), info[i].fPortType, info[i].Reserved});
    return R::success(std::move(ports));
}

Win32Error Win32SpoolerPorts::openXcv(std::wstring_view printerName, std::unique_ptr<XcvHandle>& handle) {
    // The handle is cleared first, so on failure the caller is left holding null.
    handle.reset();
    // OpenPrinterW takes a non-const, zero-terminated name, which a string_view does not
    // guarantee.
    std::wstring name(printerName);
    // Administer access is requested because this handle is used for port changes through
    // XcvDataW.
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
    HANDLE h = nullptr;
    if (!::OpenPrinterW(name.data(), &h, &defaults)) return ::GetLastError();
    // The raw handle's ownership passes to the UniquePrinter inside Win32XcvHandle.
    handle = std::make_unique<Win32XcvHandle>(h);
    return ERROR_SUCCESS;
}

Win32Error Win32SpoolerPorts::configurePort(void* ownerWindow, std::wstring_view portName) {
    std::wstring name(portName);
    // A null server name addresses the local machine.
    if (::ConfigurePortW(nullptr, static_cast<HWND>(ownerWindow), name.data())) return ERROR_SUCCESS;
    return ::GetLastError();
}

}  // namespace pos::win32

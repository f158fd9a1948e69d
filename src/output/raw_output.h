// Raw output: a finished byte buffer put straight onto a printer's wire,
// past the spooler. Two roads, chosen by the port's kind (ports/port_kind.h):
// a file handle on a device path (a USB printer's device interface, a
// parallel or a serial port) and a TCP connection to a network printer's raw
// port.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/device_io.h"
#include "platform/sockets.h"
#include "platform/win32_error.h"
#include "ports/port_entry.h"

namespace pos {

// Reads the host address and TCP port number of a Standard TCP/IP port by
// its spooler name; false (outputs untouched) when it can't.
using NetworkPortConfigReader =
    std::function<bool(const std::wstring& portName, std::wstring& hostAddress, std::uint32_t& portNumber)>;

// What raw output works with.
struct PortOutput {
    DeviceIo& deviceIo;
    Sockets& sockets;
    NetworkPortConfigReader readNetworkPortConfig;
};

// Send/receive time-out of the network road.
inline constexpr std::uint32_t kNetworkSendTimeoutMs = 2000;

// Why a send failed: the system's code, when one is known, and for a network
// port whose host name did not resolve (or whose lookup did not end in
// time), that name.
struct SendFailure {
    Win32Error error = 0;       // 0: no code known (no road, nothing to open, bytes cut short without one)
    bool nameNotFound = false;
    bool nameTimedOut = false;  // the name's lookup did not end in time
    std::wstring host;
};

// True when every byte was handed over on the road of the entry's kind
// (portKindInfo(kind).write). A kind without one fails at once without
// opening anything. `why`, when given, says why a send failed.
[[nodiscard]] bool SendToPort(const PortOutput& output, const PortEntry& port, std::span<const std::uint8_t> bytes,
                              SendFailure* why = nullptr) noexcept;

// How long a device write may take: 3000 ms on a serial line, 1000 ms on
// the others.
inline constexpr std::uint32_t kDeviceWriteLimitMs = 1000;
inline constexpr std::uint32_t kSerialWriteLimitMs = 3000;
[[nodiscard]] constexpr std::uint32_t deviceWriteLimitMs(PortKind kind) noexcept {
    return portKindInfo(kind).serialLine ? kSerialWriteLimitMs : kDeviceWriteLimitMs;
}

// Opens the device path, writes the whole buffer in one overlapped write and
// waits for it (1000 ms; 3000 ms for a serial line, which first gets its
// default configuration). True when the device took exactly every byte;
// otherwise `error`, when given, receives the system's code of the open or
// the write (0 when the device took only part without one).
[[nodiscard]] bool WriteDeviceBytes(DeviceIo& io, const std::wstring& path, PortKind kind,
                                    std::span<const std::uint8_t> bytes, Win32Error* error = nullptr) noexcept;

// The serial port's default configuration, read under the path's name with
// every "\\.\" and ":" removed (\\.\COM3 is read as COM3). On failure `out`
// is left untouched.
[[nodiscard]] bool LoadDefaultCommState(DeviceIo& io, const std::wstring& path, SerialConfig& out) noexcept;

// Gives an open serial port its default configuration (LoadDefaultCommState
// on the path, then SetCommState; a configuration that can't be read leaves
// the zeroed record, which the port refuses).
void ApplyDefaultCommState(DeviceIo& io, const std::wstring& path, DeviceFile& device) noexcept;

// The spooler's serial port name as a device path: COM3: becomes \\.\COM3.
[[nodiscard]] std::wstring serialDevicePath(const std::wstring& address);

// The device path a port of a device road opens: a serial line's as
// serialDevicePath, any other's the entry's address.
[[nodiscard]] std::wstring devicePathOf(const PortEntry& port);

}  // namespace pos

// Raw device output: opening a device path for overlapped writing (or
// reading and writing, to hear a printer's answer), a timed write, a timed
// read, and the serial port's default configuration and read time-outs.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/win32_error.h"

namespace pos {

// A serial port's line settings: the fields of the system's DCB record.
// `flags` holds the DCB's bit fields (binary mode, parity check, flow
// control...) as the one 32-bit word they share. A zeroed record is not a
// valid configuration; applying it is refused.
struct SerialConfig {
    std::uint32_t baudRate = 0;
    std::uint32_t flags = 0;
    std::uint16_t xonLimit = 0;
    std::uint16_t xoffLimit = 0;
    std::uint8_t byteSize = 0;
    std::uint8_t parity = 0;
    std::uint8_t stopBits = 0;
    char xonChar = 0;
    char xoffChar = 0;
    char errorChar = 0;
    char eofChar = 0;
    char evtChar = 0;

    friend bool operator==(const SerialConfig&, const SerialConfig&) = default;
};

// How one timed write ended. error is 0 when the write completed within the
// wait limit (written then says how many bytes the device took);
// kTimedOut (WAIT_TIMEOUT) when the limit passed and the pending write was
// cancelled; any other code when the write was refused or the wait failed.
struct DeviceWriteResult {
    static constexpr Win32Error kTimedOut = err::kWaitTimeout;
    Win32Error error = err::kSuccess;
    std::uint32_t written = 0;
};

// How one timed read ended: error 0 with the bytes read (at least one) when
// something arrived within the wait limit; kTimedOut when nothing did and
// the read was cancelled; any other code when the read was refused or failed.
struct DeviceReadResult {
    static constexpr Win32Error kTimedOut = err::kWaitTimeout;
    Win32Error error = err::kSuccess;
    std::uint32_t read = 0;
};

// A device opened for overlapped writing (and reading, when opened so);
// closing it closes the handle.
class DeviceFile {
public:
    virtual ~DeviceFile() = default;
    // SetCommState: applies a serial configuration.
    [[nodiscard]] virtual Win32Error applySerialConfig(const SerialConfig& config) noexcept = 0;
    // One overlapped WriteFile of the whole buffer with its own event and
    // record, waited for at most waitLimitMs; on time-out the write is
    // cancelled (CancelIo) before this returns.
    [[nodiscard]] virtual DeviceWriteResult write(std::span<const std::uint8_t> bytes,
                                                  std::uint32_t waitLimitMs) noexcept = 0;
    // SetCommTimeouts for a serial port about to be read: a read ends as
    // soon as one byte has arrived, or after limitMs with nothing. The
    // port's write time-outs are kept.
    [[nodiscard]] virtual Win32Error applySerialReadTimeout(std::uint32_t limitMs) noexcept = 0;
    // One overlapped ReadFile into the buffer with its own event and record,
    // waiting at most waitLimitMs for at least one byte. A read that the
    // device ends empty is tried again within the same limit; on time-out
    // the pending read is cancelled (CancelIo) and waited for before this
    // returns, so nothing refers to the buffer afterwards.
    [[nodiscard]] virtual DeviceReadResult read(std::span<std::uint8_t> buffer,
                                                std::uint32_t waitLimitMs) noexcept = 0;
};

class DeviceIo {
public:
    virtual ~DeviceIo() = default;
    // CreateFileW for writing (share mode write, open existing, overlapped);
    // a serial or parallel port is opened exclusively (share mode 0).
    [[nodiscard]] virtual Result<std::unique_ptr<DeviceFile>> openForWriting(const std::wstring& path) noexcept = 0;
    // CreateFileW for reading and writing (share mode read and write, open
    // existing, overlapped; a serial or parallel port exclusively): a
    // printer that answers on the same path.
    [[nodiscard]] virtual Result<std::unique_ptr<DeviceFile>> openForReadWrite(const std::wstring& path) noexcept = 0;
    // GetDefaultCommConfigW: the default configuration of a serial port
    // named without prefix or colon ("COM3").
    [[nodiscard]] virtual Result<SerialConfig> defaultSerialConfig(const std::wstring& portName) noexcept = 0;
};

}  // namespace pos

#include "platform/win32/win32_device_io.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/text.h"
#include "platform/win32/win32_handles.h"

namespace pos::win32 {
namespace {

// The DCB's bit fields share one DWORD right after BaudRate.
constexpr std::size_t kDcbFlagsOffset = 8;
static_assert(sizeof(DCB) == 28, "DCB layout");
static_assert(offsetof(DCB, BaudRate) == 4 && offsetof(DCB, wReserved) == 12, "DCB layout");
static_assert(sizeof(COMMCONFIG) == 52, "COMMCONFIG layout");

SerialConfig configOf(const DCB& dcb) noexcept {
    SerialConfig c;
    c.baudRate = dcb.BaudRate;
    std::memcpy(&c.flags, reinterpret_cast<const unsigned char*>(&dcb) + kDcbFlagsOffset, sizeof c.flags);
    c.xonLimit = dcb.XonLim;
    c.xoffLimit = dcb.XoffLim;
    c.byteSize = dcb.ByteSize;
    c.parity = dcb.Parity;
    c.stopBits = dcb.StopBits;
    c.xonChar = dcb.XonChar;
    c.xoffChar = dcb.XoffChar;
    c.errorChar = dcb.ErrorChar;
    c.eofChar = dcb.EofChar;
    c.evtChar = dcb.EvtChar;
    return c;
}

DCB dcbOf(const SerialConfig& c) noexcept {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    dcb.BaudRate = c.baudRate;
    std::memcpy(reinterpret_cast<unsigned char*>(&dcb) + kDcbFlagsOffset, &c.flags, sizeof c.flags);
    dcb.XonLim = c.xonLimit;
    dcb.XoffLim = c.xoffLimit;
    dcb.ByteSize = c.byteSize;
    dcb.Parity = c.parity;
    dcb.StopBits = c.stopBits;
    dcb.XonChar = c.xonChar;
    dcb.XoffChar = c.xoffChar;
    dcb.ErrorChar = c.errorChar;
    dcb.EofChar = c.eofChar;
    dcb.EvtChar = c.evtChar;
    return dcb;
}

// One overlapped transfer: its record, its event and its own buffer, which
// must outlive the transfer.
struct PendingIo {
    OVERLAPPED overlapped{};
    UniqueEventHandle event;
    std::vector<std::uint8_t> data;

    static std::unique_ptr<PendingIo> make(std::size_t size) noexcept {
        std::unique_ptr<PendingIo> io(new (std::nothrow) PendingIo);
        if (!io) return nullptr;
        io->event.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!io->event) return nullptr;
        try {
            io->data.resize(size);
        } catch (...) {
            ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        io->overlapped.hEvent = io->event.get();
        return io;
    }
};

// How long a cancelled transfer is waited for. A driver that does not end a
// cancelled request would otherwise hold the caller (a test print's worker,
// the process's end) for ever.
constexpr DWORD kCancelWaitMs = 5000;

// Cancels the pending transfer and waits, at most kCancelWaitMs, for it to
// end: the record back (`transferred` what it moved) when it ended; null
// when it did not, in which case the record is left to the driver (it
// still refers to its memory) and never freed.
std::unique_ptr<PendingIo> cancelAndWait(HANDLE file, std::unique_ptr<PendingIo> io, DWORD& transferred) noexcept {
    transferred = 0;
    ::CancelIo(file);
    if (::WaitForSingleObject(io->event.get(), kCancelWaitMs) != WAIT_OBJECT_0) {
        (void)io.release();  // owned by the transfer from now on
        return nullptr;
    }
    if (!::GetOverlappedResult(file, &io->overlapped, &transferred, FALSE)) transferred = 0;
    return io;
}

class Win32DeviceFile final : public DeviceFile {
public:
    explicit Win32DeviceFile(UniqueKernelHandle file) : file_(std::move(file)) {}

    Win32Error applySerialConfig(const SerialConfig& config) noexcept override {
        // A zeroed record is no configuration; SetCommState refuses it.
        if (config == SerialConfig{}) return ERROR_INVALID_PARAMETER;
        DCB dcb = dcbOf(config);
        return ::SetCommState(file_.get(), &dcb) ? 0 : ::GetLastError();
    }

    DeviceWriteResult write(std::span<const std::uint8_t> bytes, std::uint32_t waitLimitMs) noexcept override {
        if (bytes.size() > 0xFFFFFFFFu) return DeviceWriteResult{ERROR_INVALID_PARAMETER, 0};
        std::unique_ptr<PendingIo> io = PendingIo::make(bytes.size());
        if (!io) return DeviceWriteResult{::GetLastError() ? ::GetLastError() : DWORD{ERROR_NOT_ENOUGH_MEMORY}, 0};
        // The write goes from the record's own copy: a write whose cancel is
        // not seen to end still reads memory that nobody frees.
        if (!bytes.empty()) std::memcpy(io->data.data(), bytes.data(), bytes.size());
        if (!::WriteFile(file_.get(), io->data.data(), static_cast<DWORD>(bytes.size()), nullptr, &io->overlapped)) {
            const DWORD e = ::GetLastError();
            if (e != ERROR_IO_PENDING) return DeviceWriteResult{e, 0};
        }
        const DWORD wait = ::WaitForSingleObject(io->event.get(), waitLimitMs);
        DWORD written = 0;
        if (wait == WAIT_OBJECT_0) {
            if (!::GetOverlappedResult(file_.get(), &io->overlapped, &written, FALSE))
                return DeviceWriteResult{::GetLastError(), written};
            return DeviceWriteResult{0, written};
        }
        const DWORD waitError = wait == WAIT_TIMEOUT ? DWORD{WAIT_TIMEOUT} : ::GetLastError();
        (void)cancelAndWait(file_.get(), std::move(io), written);
        return DeviceWriteResult{waitError == 0 ? DWORD{ERROR_GEN_FAILURE} : waitError, 0};
    }

    Win32Error applySerialReadTimeout(std::uint32_t limitMs) noexcept override {
        // Interval and multiplier at MAXDWORD with a constant below it: a
        // read returns at once with what has arrived, or waits up to the
        // constant for the first byte. The write time-outs stay as they are.
        COMMTIMEOUTS timeouts{};
        if (!::GetCommTimeouts(file_.get(), &timeouts)) timeouts = COMMTIMEOUTS{};
        timeouts.ReadIntervalTimeout = MAXDWORD;
        timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
        timeouts.ReadTotalTimeoutConstant = limitMs < MAXDWORD ? limitMs : MAXDWORD - 1;
        return ::SetCommTimeouts(file_.get(), &timeouts) ? 0 : ::GetLastError();
    }

    DeviceReadResult read(std::span<std::uint8_t> buffer, std::uint32_t waitLimitMs) noexcept override {
        if (buffer.empty() || buffer.size() > 0xFFFFFFFFu) return DeviceReadResult{ERROR_INVALID_PARAMETER, 0};
        const DWORD start = ::GetTickCount();
        for (;;) {
            const DWORD elapsed = ::GetTickCount() - start;
            const DeviceReadResult r = readOnce(buffer, elapsed < waitLimitMs ? waitLimitMs - elapsed : 0);
            if (r.error != 0 || r.read > 0) return r;
            // The device ended the read without a byte (a USB printer with
            // nothing to say, a serial read time-out): try again while the
            // limit lasts, after a short pause so that this does not spin.
            const DWORD now = ::GetTickCount() - start;
            if (now >= waitLimitMs) return DeviceReadResult{WAIT_TIMEOUT, 0};
            ::Sleep(waitLimitMs - now < kEmptyReadPauseMs ? waitLimitMs - now : kEmptyReadPauseMs);
        }
    }

private:
    static constexpr DWORD kEmptyReadPauseMs = 10;

    // One overlapped ReadFile, waited for at most limitMs; 0 bytes with no
    // error when the device ended it empty.
    DeviceReadResult readOnce(std::span<std::uint8_t> buffer, DWORD limitMs) noexcept {
        std::unique_ptr<PendingIo> io = PendingIo::make(buffer.size());
        if (!io) return DeviceReadResult{::GetLastError() ? ::GetLastError() : DWORD{ERROR_NOT_ENOUGH_MEMORY}, 0};
        // The read goes into the record's own buffer, copied out when it
        // ends: a read whose cancel is not seen to end still writes into
        // memory that nobody frees.
        if (!::ReadFile(file_.get(), io->data.data(), static_cast<DWORD>(buffer.size()), nullptr, &io->overlapped)) {
            const DWORD e = ::GetLastError();
            if (e != ERROR_IO_PENDING) return DeviceReadResult{e, 0};
        }
        const DWORD wait = ::WaitForSingleObject(io->event.get(), limitMs);
        DWORD got = 0;
        if (wait == WAIT_OBJECT_0) {
            if (!::GetOverlappedResult(file_.get(), &io->overlapped, &got, FALSE))
                return DeviceReadResult{::GetLastError(), 0};
            std::memcpy(buffer.data(), io->data.data(), got);
            return DeviceReadResult{0, got};
        }
        const DWORD waitError = wait == WAIT_TIMEOUT ? DWORD{WAIT_TIMEOUT} : ::GetLastError();
        // Bytes that arrived before the cancel took effect still count.
        io = cancelAndWait(file_.get(), std::move(io), got);
        if (io && got > 0) {
            std::memcpy(buffer.data(), io->data.data(), got);
            return DeviceReadResult{0, got};
        }
        return DeviceReadResult{waitError == 0 ? DWORD{ERROR_GEN_FAILURE} : waitError, 0};
    }

    UniqueKernelHandle file_;
};

}  // namespace

namespace {

// "COM3", "COM3:", "\\.\COM10", "LPT1:": a serial or parallel port.
bool isCommOrParallelPort(std::wstring_view path) noexcept {
    if (path.substr(0, 4) == L"\\\\.\\") path.remove_prefix(4);
    if (!path.empty() && path.back() == L':') path.remove_suffix(1);
    if (path.size() < 4) return false;
    const std::wstring_view head = path.substr(0, 3);
    if (!equalsNoCase(head, L"COM") && !equalsNoCase(head, L"LPT")) return false;
    for (const wchar_t c : path.substr(3))
        if (c < L'0' || c > L'9') return false;
    return true;
}

// "CreateFileW function", communications resources: the share mode of a
// serial or parallel port must be 0 (exclusive access). A USB printer's
// device path is shared as the printer's class driver allows.
DWORD shareModeFor(const std::wstring& path, DWORD shared) noexcept {
    return isCommOrParallelPort(path) ? 0 : shared;
}

}  // namespace

Result<std::unique_ptr<DeviceFile>> Win32DeviceIo::openForWriting(const std::wstring& path) noexcept {
    using R = Result<std::unique_ptr<DeviceFile>>;
    UniqueKernelHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, shareModeFor(path, FILE_SHARE_WRITE), nullptr,
                                          OPEN_EXISTING,
                                          FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return R::failure(::GetLastError());
    return R::success(std::make_unique<Win32DeviceFile>(std::move(file)));
}

Result<std::unique_ptr<DeviceFile>> Win32DeviceIo::openForReadWrite(const std::wstring& path) noexcept {
    using R = Result<std::unique_ptr<DeviceFile>>;
    UniqueKernelHandle file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                          shareModeFor(path, FILE_SHARE_READ | FILE_SHARE_WRITE), nullptr, OPEN_EXISTING,
                                          FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return R::failure(::GetLastError());
    return R::success(std::make_unique<Win32DeviceFile>(std::move(file)));
}

Result<SerialConfig> Win32DeviceIo::defaultSerialConfig(const std::wstring& portName) noexcept {
    // The record is 52 bytes; a provider with data of its own asks for more
    // and gets it on a second call.
    std::vector<std::uint64_t> buffer((sizeof(COMMCONFIG) + 7) / 8, 0);
    DWORD size = sizeof(COMMCONFIG);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto* config = reinterpret_cast<COMMCONFIG*>(buffer.data());
        config->dwSize = sizeof(COMMCONFIG);
        if (::GetDefaultCommConfigW(portName.c_str(), config, &size))
            return Result<SerialConfig>::success(configOf(config->dcb));
        const DWORD e = ::GetLastError();
        if (e != ERROR_INSUFFICIENT_BUFFER || size <= buffer.size() * 8 || size > 65536)
            return Result<SerialConfig>::failure(e);
        buffer.assign((size + 7) / 8, 0);
    }
    return Result<SerialConfig>::failure(ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace pos::win32

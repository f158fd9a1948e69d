#include "platform/win32/win32_device_io.h"

#include <cstddef>
#include <cstring>
#include <vector>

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
        UniqueEventHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!event) return DeviceWriteResult{::GetLastError(), 0};
        OVERLAPPED overlapped{};
        overlapped.hEvent = event.get();
        if (!::WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &overlapped)) {
            const DWORD e = ::GetLastError();
            if (e != ERROR_IO_PENDING) return DeviceWriteResult{e, 0};
        }
        const DWORD wait = ::WaitForSingleObject(event.get(), waitLimitMs);
        DWORD written = 0;
        if (wait == WAIT_OBJECT_0) {
            if (!::GetOverlappedResult(file_.get(), &overlapped, &written, FALSE))
                return DeviceWriteResult{::GetLastError(), written};
            return DeviceWriteResult{0, written};
        }
        const DWORD waitError = wait == WAIT_TIMEOUT ? DWORD{WAIT_TIMEOUT} : ::GetLastError();
        // The pending write still refers to the OVERLAPPED record and the
        // caller's buffer: cancel it and let it finish before either goes.
        ::CancelIo(file_.get());
        ::GetOverlappedResult(file_.get(), &overlapped, &written, TRUE);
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
        UniqueEventHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!event) return DeviceReadResult{::GetLastError(), 0};
        OVERLAPPED overlapped{};
        overlapped.hEvent = event.get();
        if (!::ReadFile(file_.get(), buffer.data(), static_cast<DWORD>(buffer.size()), nullptr, &overlapped)) {
            const DWORD e = ::GetLastError();
            if (e != ERROR_IO_PENDING) return DeviceReadResult{e, 0};
        }
        const DWORD wait = ::WaitForSingleObject(event.get(), limitMs);
        DWORD got = 0;
        if (wait == WAIT_OBJECT_0) {
            if (!::GetOverlappedResult(file_.get(), &overlapped, &got, FALSE))
                return DeviceReadResult{::GetLastError(), 0};
            return DeviceReadResult{0, got};
        }
        const DWORD waitError = wait == WAIT_TIMEOUT ? DWORD{WAIT_TIMEOUT} : ::GetLastError();
        // The pending read still refers to the OVERLAPPED record and the
        // buffer: cancel it and wait until it has ended. Bytes that arrived
        // before the cancel took effect still count.
        ::CancelIo(file_.get());
        if (::GetOverlappedResult(file_.get(), &overlapped, &got, TRUE) && got > 0) return DeviceReadResult{0, got};
        return DeviceReadResult{waitError == 0 ? DWORD{ERROR_GEN_FAILURE} : waitError, 0};
    }

    UniqueKernelHandle file_;
};

}  // namespace

Result<std::unique_ptr<DeviceFile>> Win32DeviceIo::openForWriting(const std::wstring& path) noexcept {
    using R = Result<std::unique_ptr<DeviceFile>>;
    UniqueKernelHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return R::failure(::GetLastError());
    return R::success(std::make_unique<Win32DeviceFile>(std::move(file)));
}

Result<std::unique_ptr<DeviceFile>> Win32DeviceIo::openForReadWrite(const std::wstring& path) noexcept {
    using R = Result<std::unique_ptr<DeviceFile>>;
    UniqueKernelHandle file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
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

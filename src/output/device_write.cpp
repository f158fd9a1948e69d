#include "output/raw_output.h"

namespace pos {
namespace {

void eraseAll(std::wstring& text, std::wstring_view what) {
    // The search restarts where the erase happened, so text that the erase joins together is
    // checked again.
    for (auto at = text.find(what); at != std::wstring::npos; at = text.find(what, at)) text.erase(at, what.size());
}

}  // namespace

std::wstring serialDevicePath(const std::wstring& address) {
    std::wstring name = address;
    // Only a trailing colon is dropped, so "COM3:" becomes \\.\COM3.
    if (!name.empty() && name.back() == L':') name.pop_back();
    return L"\\\\.\\" + name;
}

std::wstring devicePathOf(const PortEntry& port) {
    return portKindInfo(port.kind).serialLine ? serialDevicePath(port.address) : port.address;
}

bool LoadDefaultCommState(DeviceIo& io, const std::wstring& path, SerialConfig& out) noexcept {
    std::wstring name = path;
    // Strips the prefix and every colon to get the bare name used for the lookup, so \\.\COM3
    // becomes COM3.
    eraseAll(name, L"\\\\.\\");
    eraseAll(name, L":");
    const auto config = io.defaultSerialConfig(name);
    if (!config.ok()) return false;
    out = config.value;
    return true;
}

void ApplyDefaultCommState(DeviceIo& io, const std::wstring& path, DeviceFile& device) noexcept {
    // The port's default configuration in Windows decides baud rate,
    // framing and flow control. When it can't be read, the zeroed record is
    // refused and the port keeps its current settings.
    SerialConfig config{};
    (void)LoadDefaultCommState(io, path, config);
    (void)device.applySerialConfig(config);
}

bool WriteDeviceBytes(DeviceIo& io, const std::wstring& path, PortKind kind, std::span<const std::uint8_t> bytes,
                      Win32Error* error) noexcept {
    const auto failed = [error](Win32Error e) {
        if (error) *error = e;
        return false;
    };
    if (path.empty()) return failed(0);
    auto device = io.openForWriting(path);
    if (!device.ok()) return failed(device.error);
    // An open that reports success but yields no device still fails, with code 0.
    if (!device.value) return failed(0);

    if (portKindInfo(kind).serialLine) ApplyDefaultCommState(io, path, *device.value);
    const DeviceWriteResult written = device.value->write(bytes, deviceWriteLimitMs(kind));
    if (written.error != err::kSuccess) return failed(written.error);
    // A short write is a failure with code 0, because no system code explains it.
    if (written.written != bytes.size()) return failed(0);
    return true;
}

}  // namespace pos

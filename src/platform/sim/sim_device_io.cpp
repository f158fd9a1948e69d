#include "platform/sim/sim_device_io.h"

#include <algorithm>

#include "base/text.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {

SimRawDevice* SimDeviceIoState::find(const std::wstring& path) {
    for (auto& d : devices)
        if (equalsNoCase(d.path, path)) return &d;
    return nullptr;
}

namespace {

// An open device: finds its record by path at each call, so the machine's
// device list may grow while the file is open.
class SimDeviceFile final : public DeviceFile {
public:
    SimDeviceFile(SimMachine& m, std::wstring path) : m_(m), path_(std::move(path)) {}

    Win32Error applySerialConfig(const SerialConfig& config) noexcept override {
        std::lock_guard lock(m_.mutex);
        if (auto e = m_.faults.take(L"SetCommState", path_)) return *e;
        // A configuration without a baud rate or byte size is not valid.
        if (config.baudRate == 0 || config.byteSize == 0) return err::kInvalidParameter;
        SimRawDevice* d = m_.deviceIo.find(path_);
        if (!d) return err::kInvalidHandle;
        d->appliedConfig = config;
        return err::kSuccess;
    }

    DeviceWriteResult write(std::span<const std::uint8_t> bytes, std::uint32_t waitLimitMs) noexcept override {
        std::lock_guard lock(m_.mutex);
        m_.deviceIo.waitLimits.push_back(waitLimitMs);
        if (auto e = m_.faults.take(L"WriteFile", path_)) return DeviceWriteResult{*e, 0};
        SimRawDevice* d = m_.deviceIo.find(path_);
        if (!d) return DeviceWriteResult{err::kInvalidHandle, 0};
        ++d->writes;
        if (d->stall) {
            // The write stays pending: the wait runs out on the virtual
            // clock and the write is cancelled.
            m_.clock.tick += waitLimitMs;
            ++d->cancelledWrites;
            return DeviceWriteResult{DeviceWriteResult::kTimedOut, 0};
        }
        std::size_t taken = bytes.size();
        if (d->takeAtMost) taken = std::min<std::size_t>(taken, *d->takeAtMost);
        d->received.insert(d->received.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
        return DeviceWriteResult{err::kSuccess, static_cast<std::uint32_t>(taken)};
    }

private:
    SimMachine& m_;
    std::wstring path_;
};

}  // namespace

Result<std::unique_ptr<DeviceFile>> SimDeviceIo::openForWriting(const std::wstring& path) noexcept {
    using R = Result<std::unique_ptr<DeviceFile>>;
    std::lock_guard lock(m_.mutex);
    m_.deviceIo.openedPaths.push_back(path);
    if (auto e = m_.faults.take(L"CreateFileW", path)) return R::failure(*e);
    SimRawDevice* d = m_.deviceIo.find(path);
    if (!d) return R::failure(err::kFileNotFound);
    if (d->openError != err::kSuccess) return R::failure(d->openError);
    ++d->opens;
    return R::success(std::make_unique<SimDeviceFile>(m_, d->path));
}

Result<SerialConfig> SimDeviceIo::defaultSerialConfig(const std::wstring& portName) noexcept {
    std::lock_guard lock(m_.mutex);
    m_.deviceIo.configQueries.push_back(portName);
    if (auto e = m_.faults.take(L"GetDefaultCommConfigW", portName)) return Result<SerialConfig>::failure(*e);
    for (const auto& s : m_.deviceIo.serialDefaults)
        if (equalsNoCase(s.name, portName)) return Result<SerialConfig>::success(s.config);
    return Result<SerialConfig>::failure(err::kFileNotFound);
}

}  // namespace pos::sim

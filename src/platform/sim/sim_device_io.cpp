/*
 * Simulated raw device I/O. Opening a path finds a device record in the machine's device-I/O
 * state, and the returned file then configures, writes and reads that record under the machine's
 * mutex. Most calls first record their arguments, then let a scripted fault named after the Win32
 * call and the path answer instead, and only then act on the record. Writes feed the printer's
 * answer script, which queues reply bytes due at a virtual tick, and reads hand those bytes back.
 * A wait that runs out is paid for by advancing the virtual clock by the full wait limit.
 */
#include "platform/sim/sim_device_io.h"

#include <algorithm>

#include "base/text.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {

// This is a linear, case-blind search, so when two records share a path the first one wins.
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
    SimDeviceFile(SimMachine& m, std::wstring path, bool readable)
        : m_(m), count_(m.handles, L"device file", L"CreateFileW " + path), path_(std::move(path)), readable_(readable) {}

    Win32Error applySerialConfig(const SerialConfig& config) noexcept override {
        std::lock_guard lock(m_.mutex);
        // The fault is checked before validation, so a scripted SetCommState failure takes
        // precedence over an invalid configuration.
        if (auto e = m_.faults.take(L"SetCommState", path_)) return *e;
        // A configuration without a baud rate or byte size is not valid.
        if (config.baudRate == 0 || config.byteSize == 0) return err::kInvalidParameter;
        SimRawDevice* d = m_.deviceIo.find(path_);
        // This happens only when no record has the path any more.
        if (!d) return err::kInvalidHandle;
        d->appliedConfig = config;
        return err::kSuccess;
    }

    DeviceWriteResult write(std::span<const std::uint8_t> bytes, std::uint32_t waitLimitMs) noexcept override {
        std::lock_guard lock(m_.mutex);
        // The limit is recorded before the fault check, so failed writes also appear in
        // waitLimits.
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
        // Example: a 10-byte write with takeAtMost 4 keeps 4 bytes and reports 4 written, leaving
        // the caller to write the rest.
        if (d->takeAtMost) taken = std::min<std::size_t>(taken, *d->takeAtMost);
        d->received.insert(d->received.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
        // The printer answers the status requests it took.
        if (d->pendingAnswer.empty()) d->answerDueTick = m_.clock.tick + d->answers.delayMs;
        (void)appendSimAnswers(d->answers, bytes.first(taken), d->pendingAnswer);
        return DeviceWriteResult{err::kSuccess, static_cast<std::uint32_t>(taken)};
    }

    Win32Error applySerialReadTimeout(std::uint32_t limitMs) noexcept override {
        std::lock_guard lock(m_.mutex);
        if (auto e = m_.faults.take(L"SetCommTimeouts", path_)) return *e;
        SimRawDevice* d = m_.deviceIo.find(path_);
        if (!d) return err::kInvalidHandle;
        d->readTimeoutMs = limitMs;
        return err::kSuccess;
    }

    DeviceReadResult read(std::span<std::uint8_t> buffer, std::uint32_t waitLimitMs) noexcept override {
        std::lock_guard lock(m_.mutex);
        m_.deviceIo.readLimits.push_back(waitLimitMs);
        // A write-only open refuses to read before faults are consulted, so a scripted ReadFile
        // fault is not used up.
        if (!readable_) return DeviceReadResult{err::kAccessDenied, 0};
        if (auto e = m_.faults.take(L"ReadFile", path_)) return DeviceReadResult{*e, 0};
        SimRawDevice* d = m_.deviceIo.find(path_);
        if (!d) return DeviceReadResult{err::kInvalidHandle, 0};
        if (buffer.empty()) return DeviceReadResult{err::kInvalidParameter, 0};
        ++d->reads;
        // Ticks until the answer arrives; negative when it is already there.
        const auto due = static_cast<std::int32_t>(d->answerDueTick - m_.clock.tick);
        // Example: with due 30 and a limit of 20, the read times out and the clock moves 20. The
        // next read then sees due 10 and succeeds.
        if (d->stall || d->pendingAnswer.empty() || due > static_cast<std::int64_t>(waitLimitMs)) {
            // Nothing within the limit: the wait runs out on the virtual
            // clock and the read is cancelled. A late answer stays pending.
            m_.clock.tick += waitLimitMs;
            ++d->cancelledReads;
            return DeviceReadResult{DeviceReadResult::kTimedOut, 0};
        }
        // The read waits only as long as the answer still needs, so an answer that is already
        // there costs no time.
        if (due > 0) m_.clock.tick += static_cast<std::uint32_t>(due);
        // A buffer smaller than the answer takes a prefix, and the rest stays pending for the next
        // read.
        const std::size_t n = std::min(buffer.size(), d->pendingAnswer.size());
        std::copy_n(d->pendingAnswer.begin(), n, buffer.begin());
        d->answered.insert(d->answered.end(), d->pendingAnswer.begin(),
                           d->pendingAnswer.begin() + static_cast<std::ptrdiff_t>(n));
        d->pendingAnswer.erase(d->pendingAnswer.begin(), d->pendingAnswer.begin() + static_cast<std::ptrdiff_t>(n));
        return DeviceReadResult{err::kSuccess, static_cast<std::uint32_t>(n)};
    }

private:
    SimMachine& m_;
    SimHandleCount count_;
    std::wstring path_;
    bool readable_;
};

}  // namespace

Result<std::unique_ptr<DeviceFile>> SimDeviceIo::openForWriting(const std::wstring& path) noexcept {
    return open(path, false);
}

Result<std::unique_ptr<DeviceFile>> SimDeviceIo::openForReadWrite(const std::wstring& path) noexcept {
    return open(path, true);
}

Result<std::unique_ptr<DeviceFile>> SimDeviceIo::open(const std::wstring& path, bool readable) noexcept {
    using R = Result<std::unique_ptr<DeviceFile>>;
    std::lock_guard lock(m_.mutex);
    m_.deviceIo.openedPaths.push_back(path);
    if (auto e = m_.faults.take(L"CreateFileW", path)) return R::failure(*e);
    SimRawDevice* d = m_.deviceIo.find(path);
    if (!d) return R::failure(err::kFileNotFound);
    // The scripted open error applies only after the path is found, and opens are counted only
    // when the open succeeds.
    if (d->openError != err::kSuccess) return R::failure(d->openError);
    ++d->opens;
    if (readable) ++d->readWriteOpens;
    // The file keeps the record's own spelling of the path, so its later fault subjects use that
    // spelling rather than the caller's.
    return R::success(std::make_unique<SimDeviceFile>(m_, d->path, readable));
}

Result<SerialConfig> SimDeviceIo::defaultSerialConfig(const std::wstring& portName) noexcept {
    std::lock_guard lock(m_.mutex);
    m_.deviceIo.configQueries.push_back(portName);
    if (auto e = m_.faults.take(L"GetDefaultCommConfigW", portName)) return Result<SerialConfig>::failure(*e);
    // Names are matched case-blind, and a name with no default fails with file not found.
    for (const auto& s : m_.deviceIo.serialDefaults)
        if (equalsNoCase(s.name, portName)) return Result<SerialConfig>::success(s.config);
    return Result<SerialConfig>::failure(err::kFileNotFound);
}

}  // namespace pos::sim

// The simulated DeviceIo service: devices that record what they receive and
// can stall, take fewer bytes or refuse to open, and printers that answer
// status requests (at once, late, never, or with garbage). A stalled write
// or an unanswered read "waits" on the virtual clock, so a 3 s time-out
// costs no real time.
#pragma once

#include "platform/device_io.h"

namespace pos::sim {

class SimMachine;

class SimDeviceIo final : public DeviceIo {
public:
    explicit SimDeviceIo(SimMachine& m) : m_(m) {}

    Result<std::unique_ptr<DeviceFile>> openForWriting(const std::wstring& path) noexcept override;
    Result<std::unique_ptr<DeviceFile>> openForReadWrite(const std::wstring& path) noexcept override;
    Result<SerialConfig> defaultSerialConfig(const std::wstring& portName) noexcept override;

private:
    Result<std::unique_ptr<DeviceFile>> open(const std::wstring& path, bool readable) noexcept;

    SimMachine& m_;
};

}  // namespace pos::sim

// The simulated DeviceIo service.
#pragma once

#include "platform/device_io.h"

namespace pos::sim {

class SimMachine;

class SimDeviceIo final : public DeviceIo {
public:
    explicit SimDeviceIo(SimMachine& m) : m_(m) {}

private:
    [[maybe_unused]] SimMachine& m_;
};

}  // namespace pos::sim

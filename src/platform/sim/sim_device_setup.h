// The simulated DeviceSetup service.
#pragma once

#include "platform/device_setup.h"

namespace pos::sim {

class SimMachine;

class SimDeviceSetup final : public DeviceSetup {
public:
    explicit SimDeviceSetup(SimMachine& m) : m_(m) {}

private:
    [[maybe_unused]] SimMachine& m_;
};

}  // namespace pos::sim

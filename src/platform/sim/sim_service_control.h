// The simulated ServiceControl service.
#pragma once

#include "platform/service_control.h"

namespace pos::sim {

class SimMachine;

class SimServiceControl final : public ServiceControl {
public:
    explicit SimServiceControl(SimMachine& m) : m_(m) {}

private:
    [[maybe_unused]] SimMachine& m_;
};

}  // namespace pos::sim

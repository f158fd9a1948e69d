// The simulated spooler ports service.
#pragma once

#include "platform/spooler_ports.h"

namespace pos::sim {

class SimMachine;

class SimSpoolerPorts final : public SpoolerPorts {
public:
    explicit SimSpoolerPorts(SimMachine& m) : m_(m) {}

private:
    [[maybe_unused]] SimMachine& m_;
};

}  // namespace pos::sim

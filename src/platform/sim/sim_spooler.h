// The simulated Spooler service.
#pragma once

#include "platform/spooler.h"

namespace pos::sim {

class SimMachine;

class SimSpooler final : public Spooler {
public:
    explicit SimSpooler(SimMachine& m) : m_(m) {}

private:
    [[maybe_unused]] SimMachine& m_;
};

}  // namespace pos::sim

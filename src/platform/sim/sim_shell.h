// The simulated Shell service.
#pragma once

#include "platform/shell.h"

namespace pos::sim {

class SimMachine;

class SimShell final : public Shell {
public:
    explicit SimShell(SimMachine& m) : m_(m) {}

private:
    [[maybe_unused]] SimMachine& m_;
};

}  // namespace pos::sim

// The simulated plug-and-play driver update.
#pragma once

#include "platform/pnp_installer.h"

namespace pos::sim {

class SimMachine;

class SimPnpInstaller final : public PnpInstaller {
public:
    explicit SimPnpInstaller(SimMachine& m) : m_(m) {}

private:
    [[maybe_unused]] SimMachine& m_;
};

}  // namespace pos::sim

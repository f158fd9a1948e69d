// The simulated Bluetooth service.
#pragma once

#include "platform/bluetooth.h"

namespace pos::sim {

class SimMachine;

class SimBluetooth final : public Bluetooth {
public:
    explicit SimBluetooth(SimMachine& m) : m_(m) {}

private:
    [[maybe_unused]] SimMachine& m_;
};

}  // namespace pos::sim

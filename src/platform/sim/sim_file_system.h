// The simulated FileSystem service.
#pragma once

#include "platform/file_system.h"

namespace pos::sim {

class SimMachine;

class SimFileSystem final : public FileSystem {
public:
    explicit SimFileSystem(SimMachine& m) : m_(m) {}

private:
    [[maybe_unused]] SimMachine& m_;
};

}  // namespace pos::sim

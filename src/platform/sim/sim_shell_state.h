// State of the simulated machine's Shell service, filled by the scenario's
// <programs> section.
#pragma once

namespace pos::sim {

struct SimShellState {
};

}  // namespace pos::sim

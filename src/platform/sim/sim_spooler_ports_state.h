// State of the simulated spooler's ports, filled by the scenario's
// <spoolerports> section.
#pragma once

namespace pos::sim {

struct SimSpoolerPortsState {
};

}  // namespace pos::sim

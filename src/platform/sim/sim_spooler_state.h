// State of the simulated machine's Spooler service, filled by the scenario's
// <spooler> section.
#pragma once

namespace pos::sim {

struct SimSpoolerState {
};

}  // namespace pos::sim

// State of the simulated plug-and-play driver update, filled by the
// scenario's <pnp> section.
#pragma once

namespace pos::sim {

struct SimPnpInstallerState {
};

}  // namespace pos::sim

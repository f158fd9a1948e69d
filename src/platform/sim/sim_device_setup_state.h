// State of the simulated machine's DeviceSetup service, filled by the scenario's
// <devices> section.
#pragma once

namespace pos::sim {

struct SimDevicesState {
};

}  // namespace pos::sim

// State of the simulated machine's ServiceControl service, filled by the scenario's
// <services> section.
#pragma once

namespace pos::sim {

struct SimServicesState {
};

}  // namespace pos::sim

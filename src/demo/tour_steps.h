// The technician's day that the tour shows, step by step, on the demo's
// simulated machine.
#pragma once

#include <vector>

#include "demo/demo_machine.h"
#include "demo/demo_tour.h"

namespace pos::demo {

[[nodiscard]] std::vector<TourRun> technicianDay(DemoMachine& demo);

}  // namespace pos::demo

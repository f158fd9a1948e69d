// The technician's day that the tour shows, step by step, on the demo's
// simulated machine.
#pragma once

#include <vector>

#include "app/app_context.h"
#include "demo/demo_machine.h"
#include "demo/demo_tour.h"

namespace pos::demo {

// The steps read the wizard's state from context.
[[nodiscard]] std::vector<TourRun> technicianDay(DemoMachine& demo, AppContext& context);

}  // namespace pos::demo

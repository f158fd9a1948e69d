// State of the simulated machine's FileSystem service, filled by the scenario's
// <files> section.
#pragma once

namespace pos::sim {

struct SimFilesState {
};

}  // namespace pos::sim

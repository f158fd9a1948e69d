// State of the simulated machine's DeviceIo service, filled by the scenario's
// <ports> section.
#pragma once

namespace pos::sim {

struct SimDeviceIoState {
};

}  // namespace pos::sim

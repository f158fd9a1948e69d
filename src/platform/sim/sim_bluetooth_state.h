// State of the simulated machine's Bluetooth service, filled by the scenario's
// <bluetooth> section.
#pragma once

namespace pos::sim {

struct SimBluetoothState {
};

}  // namespace pos::sim

// State of the simulated plug-and-play driver update, filled by the
// scenario's <pnp> section: the hardware ids of the devices present, and a
// record of the calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pos::sim {

struct SimDriverUpdateCall {
    void* parentWindow = nullptr;
    std::wstring hardwareId;
    std::wstring infPath;
    std::uint32_t flags = 0;
    std::uint32_t error = 0;
};

struct SimPnpInstallerState {
    std::vector<std::wstring> presentHardwareIds;
    int infoListsCreated = 0;
    int infoListsDestroyed = 0;
    std::vector<SimDriverUpdateCall> updates;
};

}  // namespace pos::sim

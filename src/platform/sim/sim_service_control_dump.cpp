// The simulated services written back as <service> elements.
#include "base/text.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_service_control.h"

namespace pos::sim {

std::wstring serviceStateName(std::uint32_t state) {
    switch (state) {
        case svc::kStopped: return L"stopped";
        case svc::kStartPending: return L"startpending";
        case svc::kStopPending: return L"stoppending";
        case svc::kRunning: return L"running";
        // Any other state is written as its number, so 7 becomes "7".
        default: return decimal(state);
    }
}

std::vector<std::wstring> describeServices(SimMachine& m) {
    std::lock_guard lock(m.mutex);
    std::vector<std::wstring> lines{L"<services>"};
    for (auto& s : m.services.services) {
        // Each service is advanced to the current tick first, so a finished transition is written
        // with its end state.
        advanceService(s, m.clock.tick);
        lines.push_back(L"  <service name=\"" + s.name + L"\" state=\"" + serviceStateName(s.state) +
                        L"\" stops=\"" + decimal(s.stopRequests) + L"\" starts=\"" + decimal(s.startRequests) +
                        L"\"/>");
    }
    lines.push_back(L"</services>");
    return lines;
}

}  // namespace pos::sim

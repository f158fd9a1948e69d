// How a simulated service moves through its states with the virtual clock.
#include "base/text.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_service_control.h"

namespace pos::sim {
namespace {

constexpr std::uint32_t kOwnProcess = 0x10;   // SERVICE_WIN32_OWN_PROCESS
constexpr std::uint32_t kAcceptStop = 0x1;    // SERVICE_ACCEPT_STOP
// Reported as the process id whenever the service is not stopped.
constexpr std::uint32_t kRunningProcessId = 1868;

bool isPending(std::uint32_t state) {
    return state == svc::kStartPending || state == svc::kStopPending || state == svc::kContinuePending ||
           state == svc::kPausePending;
}

}  // namespace

void advanceService(SimService& s, std::uint32_t now) {
    // Only start-pending and stop-pending services ever finish here. Continue-pending and
    // pause-pending services pass this check but are left as they are.
    if (!isPending(s.state)) return;
    // A pending state with no start tick starts counting now, with zero elapsed.
    if (!s.transitionStart) s.transitionStart = now;
    // Example: a stop requested at tick 10 with stopDelay 3 is still pending at tick 12 and
    // stopped at tick 13. A hang flag keeps it pending for good.
    const std::uint32_t elapsed = now - *s.transitionStart;
    if (s.state == svc::kStopPending && !s.stopHangs && elapsed >= s.stopDelay) {
        s.state = svc::kStopped;
        s.transitionStart.reset();
    } else if (s.state == svc::kStartPending && !s.startHangs && elapsed >= s.startDelay) {
        s.state = svc::kRunning;
        s.transitionStart.reset();
    }
}

ServiceStatus serviceStatus(SimService& s, std::uint32_t now) {
    advanceService(s, now);
    ServiceStatus st;
    st.serviceType = kOwnProcess;
    st.currentState = s.state;
    st.controlsAccepted = s.state == svc::kRunning ? kAcceptStop : 0;
    st.processId = s.state == svc::kStopped ? 0 : kRunningProcessId;
    if (isPending(s.state)) {
        st.waitHint = s.waitHint;
        const bool hangs = (s.state == svc::kStopPending && s.stopHangs) ||
                           (s.state == svc::kStartPending && s.startHangs);
        // A hung service stops counting; a working one counts up one check
        // point per step.
        const std::uint32_t elapsed = s.transitionStart ? now - *s.transitionStart : 0;
        // Example: a checkPointStep of 2 with 5 ticks elapsed gives check point 3. A step of 0
        // keeps the check point at 1.
        st.checkPoint = (hangs || s.checkPointStep == 0) ? 1 : 1 + elapsed / s.checkPointStep;
    }
    return st;
}

SimService* findService(SimMachine& m, std::wstring_view name) {
    for (auto& s : m.services.services) {
        if (!equalsNoCase(s.name, name)) continue;
        // Every lookup brings the service up to the clock, so callers see its current state.
        advanceService(s, m.clock.tick);
        return &s;
    }
    return nullptr;
}

bool spoolerServiceRunning(SimMachine& m) {
    std::lock_guard lock(m.mutex);
    const SimService* spooler = findService(m, L"Spooler");
    // When there is no Spooler service at all, it counts as running.
    return !spooler || spooler->state == svc::kRunning;
}

int deliverServiceNotifications(SimMachine& m) {
    std::vector<std::pair<ServiceNotify*, ServiceStatus>> due;
    {
        std::lock_guard lock(m.mutex);
        auto& list = m.services.notifications;
        for (auto it = list.begin(); it != list.end();) {
            // A registration for a service that no longer exists stays in the list.
            SimService* s = findService(m, it->service);
            if (!s) {
                ++it;
                continue;
            }
            // State n selects bit n-1 of the mask, so state 4 needs bit 0x8.
            const std::uint32_t bit = 1u << (s->state - 1);
            if ((it->mask & bit) == 0) {
                ++it;
                continue;
            }
            it->notify->notificationStatus = 0;
            it->notify->notificationsTriggered = bit;
            due.emplace_back(it->notify, serviceStatus(*s, m.clock.tick));
            // Fired registrations are removed, so each one fires once.
            it = list.erase(it);
        }
    }
    // Callbacks run without the lock held: they may register again.
    for (auto& [notify, status] : due) {
        notify->status = status;
        // A notify block without a callback still gets its status and trigger bit filled in.
        if (notify->callback) notify->callback(*notify);
    }
    return static_cast<int>(due.size());
}

}  // namespace pos::sim

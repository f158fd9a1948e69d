// The simulated Service Control Manager. Services change state with the
// virtual clock (sim_service_control_state.h); status-change notifications
// wait until the registering side delivers them, as a Windows thread gets
// them only in an alertable wait.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/service_control.h"
#include "platform/sim/sim_service_control_state.h"

namespace pos::sim {

class SimMachine;

class SimServiceControl final : public ServiceControl {
public:
    explicit SimServiceControl(SimMachine& m) : m_(m) {}
    Win32Error openManager(std::uint32_t access, std::unique_ptr<ServiceManager>& manager) override;

private:
    SimMachine& m_;
};

// The service of that key name (ignoring case), brought up to the clock's
// time; null when there is none. The caller holds the machine's mutex.
SimService* findService(SimMachine& m, std::wstring_view name);
// Moves a pending transition on to the given tick.
void advanceService(SimService& service, std::uint32_t now);
// The status as QueryServiceStatusEx reports it at the given tick.
ServiceStatus serviceStatus(SimService& service, std::uint32_t now);
// True unless a "Spooler" service exists and is not running: a stopped
// spooler answers no spooler call.
bool spoolerServiceRunning(SimMachine& m);
// Calls the callbacks of registrations whose service is now in one of the
// watched states; each registration fires once. Returns how many fired.
int deliverServiceNotifications(SimMachine& m);

// "stopped", "startpending", "stoppending", "running" (or the number).
std::wstring serviceStateName(std::uint32_t state);
// The services as scenario elements, one per line, with how many stop and
// start requests each received, for the runner's dump after a run.
std::vector<std::wstring> describeServices(SimMachine& m);

}  // namespace pos::sim

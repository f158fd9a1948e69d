// State of the simulated machine's services, filled by the scenario's
// <services> section. A service's state is a function of the virtual clock:
// a stop or start request opens a pending phase that ends when the clock
// reaches its end, unless the service hangs in it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/service_control.h"

namespace pos::sim {

struct SimService {
    std::wstring name;         // key name, matched ignoring case
    std::wstring displayName;
    std::vector<std::wstring> dependsOn;  // the services this one needs
    std::uint32_t state = svc::kRunning;  // svc::k...; a pending state while a transition runs

    // Behaviour of the transitions.
    std::uint32_t stopDelay = 1000;       // ms from the stop request to STOPPED
    std::uint32_t startDelay = 1000;      // ms from the start request to RUNNING
    std::uint32_t waitHint = 2000;        // reported while pending
    std::uint32_t checkPointStep = 500;   // ms per check-point increment while pending; 0: never grows
    bool stopHangs = false;               // stays in STOP_PENDING
    bool startHangs = false;              // stays in START_PENDING
    Win32Error stopError = 0;             // ControlService(STOP) refused with this error
    Win32Error startError = 0;            // StartServiceW refused with this error

    // The running transition: when it began (virtual tick); unset until the
    // first look at a service that a scenario put in a pending state.
    std::optional<std::uint32_t> transitionStart;

    // What the program did, for tests and the state dump.
    int stopRequests = 0;
    int startRequests = 0;
};

// A NotifyServiceStatusChangeW registration waiting for its state.
struct SimServiceNotification {
    const void* handle = nullptr;  // the service handle object that registered
    std::wstring service;
    std::uint32_t mask = 0;
    ServiceNotify* notify = nullptr;
};

inline SimService defaultSpooler() {
    SimService s;
    s.name = L"Spooler";
    s.displayName = L"Print Spooler";
    return s;
}

struct SimServicesState {
    // Without administrator rights the manager opens only for reading, and
    // a service only for status, configuration and dependents.
    bool admin = true;
    std::vector<SimService> services = {defaultSpooler()};
    std::vector<SimServiceNotification> notifications;
};

}  // namespace pos::sim

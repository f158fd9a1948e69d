// Stopping and starting the print spooler service ("Spooler") through the
// Service Control Manager, and the watch on its status. The operations wait
// with the platform clock (virtual on the simulated machine) and measure
// elapsed time as unsigned tick differences, so a tick-count wrap does not
// stall a wait.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/service_control.h"

namespace pos {

// What a stop of the spooler set in motion, for the start that follows it.
struct SpoolerStop {
    // The spooler accepted the stop request: it may be stopping even when it
    // was not seen to end (a status query failed, 30 s passed), so it must
    // be started again.
    bool stopSent = false;
    // The services that depend on the spooler, were running and were stopped
    // first: they run again once the spooler does.
    std::vector<std::wstring> stoppedDependents;
};

// Told the names of the spooler's running dependents before the first of
// them is asked to stop (not called when none runs).
using BeforeDependentsStop = std::function<void(const std::vector<std::wstring>& running)>;

// Whether this call stopped the spooler: true when it was running and this
// call stopped it; false when not stopped by this call (already stopped, a
// pending stop ended or timed out, the stop was refused, a status query
// failed, 30 s passed). A failure when the service manager or the service
// could not be opened (the system's error). When given, `stop` says what
// was set in motion all the same; `beforeStop`, the dependents about to be
// stopped.
[[nodiscard]] Result<bool> stopSpooler(ServiceControl& services, Clock& clock, SpoolerStop* stop = nullptr,
                                       const BeforeDependentsStop& beforeStop = {}) noexcept;
// How a start of the spooler ended when it was made.
enum class SpoolerStart {
    Running,        // running when the wait ended
    NotYetRunning,  // started, still starting when the wait ended
};
// Starts the spooler and waits for it. A failure when it was not started,
// with the system's error: the manager, the service or its status could not
// be read, it was already running (1056) or in another state that takes no
// start, a pending stop made no progress (258), the start was refused. A
// start already pending is waited for as this call's own.
[[nodiscard]] Result<SpoolerStart> startSpooler(ServiceControl& services, Clock& clock) noexcept;
// Stops every active service that depends on the given one; true when all
// reached the stopped state within 30 s, or when there are none. When given,
// `stopped` receives the name of each one a stop request went to.
[[nodiscard]] bool stopDependentServices(Clock& clock, ServiceHandle& service, ServiceManager& manager,
                                         std::vector<std::wstring>* stopped = nullptr,
                                         const BeforeDependentsStop& beforeStop = {}) noexcept;
// One service that did not start again, and why.
struct ServiceStartFailure {
    std::wstring serviceName;
    Win32Error error = 0;
};
// Starts each named service that is stopped (one that runs or is starting
// is left alone) and waits up to 30 s for it to run. The services that did
// not start, with the system's reason (err::kWaitTimeout when one was still
// starting at the limit).
[[nodiscard]] std::vector<ServiceStartFailure> startServices(ServiceControl& services, Clock& clock,
                                                             const std::vector<std::wstring>& names) noexcept;

// The status-change callback: after a successful notification it watches
// the spooler again, for its stopped state, with the same record.
void onSpoolerStatusChange(ServiceHandle& spooler, ServiceNotify& notify) noexcept;

// The main window's watch on the spooler's status: the open service and the
// notification record live as long as this object.
class SpoolerStatusWatch {
public:
    explicit SpoolerStatusWatch(ServiceControl& services) : services_(services) {}
    SpoolerStatusWatch(const SpoolerStatusWatch&) = delete;
    SpoolerStatusWatch& operator=(const SpoolerStatusWatch&) = delete;

    // Opens the spooler for status queries and registers for all seven
    // state notifications; 0 or the error of the step that failed.
    [[nodiscard]] Win32Error start() noexcept;

private:
    ServiceControl& services_;
    std::unique_ptr<ServiceManager> manager_;
    std::unique_ptr<ServiceHandle> service_;
    ServiceNotify notify_;
};

}  // namespace pos

// Stopping and starting the print spooler service ("Spooler") through the
// Service Control Manager, and the watch on its status. The operations wait
// with the platform clock (virtual on the simulated machine) and measure
// elapsed time as unsigned tick differences, so a tick-count wrap does not
// stall a wait.
#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/service_control.h"

namespace pos {

// 1: the spooler was running and this call stopped it. 0: not stopped by
// this call (already stopped, a pending stop ended or timed out, the stop
// was refused, a status query failed, 30 s passed). -1: the service manager
// or the service could not be opened. When given, stopSentUnseen is set when
// the stop was accepted but a status query failed before it was seen to end:
// the spooler may be stopping all the same.
[[nodiscard]] int stopSpooler(ServiceControl& services, Clock& clock, bool* stopSentUnseen = nullptr) noexcept;
// 1: started and running when the wait ended. 0: started but not running
// yet. -1: not started (open or query failed, the service was neither
// stopped nor stopping, a pending stop made no progress, the start failed).
[[nodiscard]] int startSpooler(ServiceControl& services, Clock& clock) noexcept;
// Stops every active service that depends on the given one; true when all
// reached the stopped state within 30 s, or when there are none.
[[nodiscard]] bool stopDependentServices(Clock& clock, ServiceHandle& service, ServiceManager& manager) noexcept;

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

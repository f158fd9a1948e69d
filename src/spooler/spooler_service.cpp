#include "spooler/spooler_service.h"

#include <algorithm>

#include "spooler/spooler_trace.h"

namespace pos {
namespace {

constexpr wchar_t kSpooler[] = L"Spooler";
constexpr std::uint32_t kStopTimeout = 30000;

// The pause between polls of a state that was pending before our own
// request: a tenth of the wait hint, within one and ten seconds.
std::uint32_t clampedPause(std::uint32_t waitHint) {
    return std::clamp<std::uint32_t>(waitHint / 10, 1000, 10000);
}

// The pause after our own stop request: the wait hint itself. A zero hint
// still lets a millisecond pass, so a virtual clock moves on.
std::uint32_t hintPause(std::uint32_t waitHint) { return std::max<std::uint32_t>(waitHint, 1); }

bool passed(Clock& clock, std::uint32_t since, std::uint32_t limit) {
    return static_cast<std::uint32_t>(clock.tickCount() - since) > limit;
}

}  // namespace

bool stopDependentServices(Clock& clock, ServiceHandle& service, ServiceManager& manager,
                           std::vector<std::wstring>* stopped, const BeforeDependentsStop& beforeStop) noexcept {
    const std::uint32_t start = clock.tickCount();
    const auto dependents = service.dependents(svc::kStateActive);
    if (!dependents.ok()) return false;
    if (beforeStop && !dependents.value.empty()) {
        std::vector<std::wstring> names;
        for (const auto& dependent : dependents.value) names.push_back(dependent.serviceName);
        beforeStop(names);
    }
    for (const auto& dependent : dependents.value) {
        std::unique_ptr<ServiceHandle> handle;
        if (manager.openService(dependent.serviceName, svc::kStop | svc::kQueryStatus, handle) != err::kSuccess)
            return false;
        auto status = handle->control(svc::kControlStop);
        if (!status.ok()) return false;
        // Accepted: it goes down and is started again after the spooler,
        // whether or not it is seen to end here.
        if (stopped) stopped->push_back(dependent.serviceName);
        while (status.value.currentState != svc::kStopped) {
            clock.sleep(hintPause(status.value.waitHint));
            status = handle->queryStatus();
            if (!status.ok()) return false;
            if (status.value.currentState == svc::kStopped) break;
            if (passed(clock, start, kStopTimeout)) return false;
        }
    }
    return true;
}

Result<bool> stopSpooler(ServiceControl& services, Clock& clock, SpoolerStop* stop,
                const BeforeDependentsStop& beforeStop) noexcept {
    if (stop) *stop = SpoolerStop{};
    const std::uint32_t start = clock.tickCount();
    std::unique_ptr<ServiceManager> manager;
    if (const Win32Error e = services.openManager(svc::kManagerAllAccess, manager))
        return Result<bool>::failure(e, L"OpenSCManagerW");
    std::unique_ptr<ServiceHandle> service;
    if (const Win32Error e =
            manager->openService(kSpooler, svc::kStop | svc::kQueryStatus | svc::kEnumerateDependents, service))
        return Result<bool>::failure(e, L"OpenServiceW");
    const auto notByThisCall = Result<bool>::success(false);

    auto status = service->queryStatus();
    if (!status.ok() || status.value.currentState == svc::kStopped) return notByThisCall;
    // A stop already under way: wait for it, but it is not ours to report.
    while (status.value.currentState == svc::kStopPending) {
        clock.sleep(clampedPause(status.value.waitHint));
        status = service->queryStatus();
        if (!status.ok() || status.value.currentState == svc::kStopped) return notByThisCall;
        if (passed(clock, start, kStopTimeout)) return notByThisCall;
    }

    (void)stopDependentServices(clock, *service, *manager, stop ? &stop->stoppedDependents : nullptr, beforeStop);

    status = service->control(svc::kControlStop);
    if (!status.ok()) return notByThisCall;
    if (stop) stop->stopSent = true;
    while (status.value.currentState != svc::kStopped) {
        clock.sleep(hintPause(status.value.waitHint));
        status = service->queryStatus();
        if (!status.ok()) {
            traceLine("QueryServiceStatusEx failed (%d)\n", status.error);
            return notByThisCall;
        }
        if (status.value.currentState == svc::kStopped) break;
        if (passed(clock, start, kStopTimeout)) {
            traceLine("Wait timed out\n");
            return notByThisCall;
        }
    }
    traceLine("Service stopped successfully\n");
    return Result<bool>::success(true);
}

Result<SpoolerStart> startSpooler(ServiceControl& services, Clock& clock) noexcept {
    using R = Result<SpoolerStart>;
    std::unique_ptr<ServiceManager> manager;
    if (const Win32Error e = services.openManager(svc::kManagerAllAccess, manager); e != err::kSuccess) {
        traceLine("OpenSCManager failed (%d)\n", e);
        return R::failure(e, L"OpenSCManagerW");
    }
    std::unique_ptr<ServiceHandle> service;
    if (const Win32Error e = manager->openService(kSpooler, svc::kServiceAllAccess, service))
        return R::failure(e, L"OpenServiceW");

    auto status = service->queryStatus();
    if (!status.ok()) return R::failure(status.error, L"QueryServiceStatusEx");
    // A start already under way (another run's, cut before it ended, or the
    // system's own after a boot) refuses a second start and answers no call
    // yet: it is waited for as if this call had made it.
    const bool starting = status.value.currentState == svc::kStartPending;
    if (!starting && status.value.currentState != svc::kStopped && status.value.currentState != svc::kStopPending)
        return R::failure(svc::kServiceAlreadyRunning, L"StartServiceW");

    // Let a pending stop finish, as long as its check point keeps moving.
    std::uint32_t since = clock.tickCount();
    std::uint32_t checkPoint = status.value.checkPoint;
    while (status.value.currentState == svc::kStopPending) {
        clock.sleep(clampedPause(status.value.waitHint));
        status = service->queryStatus();
        if (!status.ok()) return R::failure(status.error, L"QueryServiceStatusEx");
        // Once stopped, the check point and wait hint read 0: that is the
        // end of the wait, not a stall.
        if (status.value.currentState != svc::kStopPending) break;
        if (status.value.checkPoint > checkPoint) {
            since = clock.tickCount();
            checkPoint = status.value.checkPoint;
        } else if (passed(clock, since, status.value.waitHint)) {
            traceLine("Timeout waiting for service to stop\n");
            return R::failure(err::kWaitTimeout, L"QueryServiceStatusEx");
        }
    }

    if (!starting) {
        if (const Win32Error e = service->start(); e != err::kSuccess) {
            traceLine("StartService failed (%d)\n", e);
            return R::failure(e, L"StartServiceW");
        }
        status = service->queryStatus();
        if (!status.ok()) {
            traceLine("QueryServiceStatusEx failed (%d)\n", status.error);
            return R::failure(status.error, L"QueryServiceStatusEx");
        }
    }

    since = clock.tickCount();
    checkPoint = status.value.checkPoint;
    while (status.value.currentState == svc::kStartPending) {
        clock.sleep(clampedPause(status.value.waitHint));
        const auto next = service->queryStatus();
        if (!next.ok()) {
            traceLine("QueryServiceStatusEx failed (%d)\n", next.error);
            break;
        }
        status = next;
        if (status.value.checkPoint > checkPoint) {
            since = clock.tickCount();
            checkPoint = status.value.checkPoint;
        } else if (passed(clock, since, status.value.waitHint)) {
            break;
        }
    }
    return R::success(status.value.currentState == svc::kRunning ? SpoolerStart::Running : SpoolerStart::NotYetRunning);
}

std::vector<ServiceStartFailure> startServices(ServiceControl& services, Clock& clock,
                                              const std::vector<std::wstring>& names) noexcept {
    std::vector<ServiceStartFailure> failed;
    if (names.empty()) return failed;
    std::unique_ptr<ServiceManager> manager;
    if (const Win32Error e = services.openManager(svc::kManagerConnect, manager); e != err::kSuccess) {
        for (const auto& name : names) failed.push_back({name, e});
        return failed;
    }
    for (const auto& name : names) {
        std::unique_ptr<ServiceHandle> service;
        if (const Win32Error e = manager->openService(name, svc::kStart | svc::kQueryStatus, service); e != err::kSuccess) {
            failed.push_back({name, e});
            continue;
        }
        const std::uint32_t since = clock.tickCount();
        auto status = service->queryStatus();
        if (status.ok() && status.value.currentState == svc::kStopped) {
            if (const Win32Error e = service->start(); e != err::kSuccess && e != svc::kServiceAlreadyRunning) {
                traceLine("StartService failed (%d)\n", e);
                failed.push_back({name, e});
                continue;
            }
            status = service->queryStatus();
        }
        // A stop still under way ends first; then the start above is made.
        while (status.ok() && status.value.currentState != svc::kRunning && !passed(clock, since, kStopTimeout)) {
            clock.sleep(clampedPause(status.value.waitHint));
            status = service->queryStatus();
            if (status.ok() && status.value.currentState == svc::kStopped) {
                if (const Win32Error e = service->start(); e != err::kSuccess && e != svc::kServiceAlreadyRunning) {
                    status = Result<ServiceStatus>::failure(e);
                    break;
                }
                status = service->queryStatus();
            }
        }
        if (!status.ok()) failed.push_back({name, status.error});
        else if (status.value.currentState != svc::kRunning) failed.push_back({name, err::kWaitTimeout});
    }
    return failed;
}

void onSpoolerStatusChange(ServiceHandle& spooler, ServiceNotify& notify) noexcept {
    if (notify.notificationStatus != err::kSuccess) return;
    (void)spooler.notifyStatusChange(svc::kNotifyStopped, notify);
}

Win32Error SpoolerStatusWatch::start() noexcept {
    service_.reset();
    manager_.reset();
    if (const Win32Error e = services_.openManager(svc::kManagerConnect, manager_); e != err::kSuccess)
        return e;
    if (const Win32Error e = manager_->openService(kSpooler, svc::kQueryStatus, service_); e != err::kSuccess)
        return e;
    notify_ = ServiceNotify{};
    notify_.callback = [this](ServiceNotify& n) {
        if (service_) onSpoolerStatusChange(*service_, n);
    };
    return service_->notifyStatusChange(svc::kNotifyAllStates, notify_);
}

}  // namespace pos

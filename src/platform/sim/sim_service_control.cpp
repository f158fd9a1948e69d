// The simulated service manager and service handles. Access is checked as
// the Service Control Manager does: at open time against the caller's
// rights, and at each call against the access the handle was opened with.
#include "platform/sim/sim_service_control.h"

#include <algorithm>

#include "base/text.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

// What a user without administrator rights may ask for.
constexpr std::uint32_t kReadControl = 0x20000;
// A non-administrator who asks for any bit outside this set gets kAccessDenied at open time. The
// value 0x10 is part of the allowed set as written.
constexpr std::uint32_t kUserManagerAccess = svc::kManagerConnect | svc::kManagerEnumerateService | 0x10 | kReadControl;
// The same check applies to services at OpenServiceW. A handle then keeps the access it was opened
// with, and each call checks that access again.
constexpr std::uint32_t kUserServiceAccess = svc::kQueryConfig | svc::kQueryStatus | svc::kEnumerateDependents |
                                             svc::kInterrogate | 0x100 | kReadControl;

// Dependency names match the service name ignoring case.
bool dependsOn(const SimService& s, std::wstring_view name) {
    return std::any_of(s.dependsOn.begin(), s.dependsOn.end(),
                       [&](const std::wstring& d) { return equalsNoCase(d, name); });
}

class SimServiceHandle final : public ServiceHandle {
public:
    SimServiceHandle(SimMachine& m, std::wstring name, std::uint32_t access)
        : m_(m), count_(m.handles, L"service", L"OpenServiceW " + name), name_(std::move(name)), access_(access) {}

    // Removes every pending registration made through this handle, so none fires into a notify
    // block after its handle is gone.
    ~SimServiceHandle() override {
        // Closing the handle ends its registrations.
        std::lock_guard lock(m_.mutex);
        auto& list = m_.services.notifications;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const SimServiceNotification& n) { return n.handle == this; }),
                   list.end());
    }

    Result<ServiceStatus> queryStatus() override {
        std::lock_guard lock(m_.mutex);
        if (auto e = m_.faults.take(L"QueryServiceStatusEx", name_)) return Result<ServiceStatus>::failure(*e);
        // The access check comes after the fault check, so an injected fault wins over a denial.
        if (!(access_ & svc::kQueryStatus)) return Result<ServiceStatus>::failure(err::kAccessDenied);
        SimService* s = findService(m_, name_);
        // If the service was removed after the handle was opened, the handle is invalid.
        if (!s) return Result<ServiceStatus>::failure(err::kInvalidHandle);
        return Result<ServiceStatus>::success(serviceStatus(*s, m_.clock.tick));
    }

    Result<ServiceStatus> control(std::uint32_t code) override {
        std::lock_guard lock(m_.mutex);
        if (auto e = m_.faults.take(L"ControlService", name_)) return Result<ServiceStatus>::failure(*e);
        SimService* s = findService(m_, name_);
        if (!s) return Result<ServiceStatus>::failure(err::kInvalidHandle);
        // Only stop is accepted. The checks run in a fixed order: code, access, stopped, not
        // running, then scripted stop error. So a stopped service reports not active, while a
        // pending one reports it cannot accept controls.
        if (code != svc::kControlStop) return Result<ServiceStatus>::failure(svc::kInvalidServiceControl);
        if (!(access_ & svc::kStop)) return Result<ServiceStatus>::failure(err::kAccessDenied);
        if (s->state == svc::kStopped) return Result<ServiceStatus>::failure(svc::kServiceNotActive);
        if (s->state != svc::kRunning) return Result<ServiceStatus>::failure(svc::kServiceCannotAcceptControl);
        if (s->stopError) return Result<ServiceStatus>::failure(s->stopError);
        // Each dependent is brought up to the clock first. One that is not yet stopped fails the
        // whole stop and leaves this service running.
        for (auto& other : m_.services.services) {
            if (!dependsOn(other, s->name)) continue;
            advanceService(other, m_.clock.tick);
            if (other.state != svc::kStopped) return Result<ServiceStatus>::failure(svc::kDependentServicesRunning);
        }
        ++s->stopRequests;
        s->state = svc::kStopPending;
        s->transitionStart = m_.clock.tick;
        // With a stopDelay of 0, the status advances at the same tick and already reports stopped.
        return Result<ServiceStatus>::success(serviceStatus(*s, m_.clock.tick));
    }

    Win32Error start() override {
        std::lock_guard lock(m_.mutex);
        if (auto e = m_.faults.take(L"StartServiceW", name_)) return *e;
        SimService* s = findService(m_, name_);
        if (!s) return err::kInvalidHandle;
        // The order matters here. A scripted start error is reported only to a caller with start
        // access, and ahead of the already-running check.
        if (!(access_ & svc::kStart)) return err::kAccessDenied;
        if (s->startError) return s->startError;
        if (s->state != svc::kStopped) return svc::kServiceAlreadyRunning;
        // The manager starts the services this one needs first; one that
        // cannot start fails the start.
        for (const auto& needed : s->dependsOn) {
            // Missing dependencies are skipped. Only direct dependencies are started, one level
            // deep, and any started before a failing one stay started.
            SimService* d = findService(m_, needed);
            if (!d || d->state == svc::kRunning || d->state == svc::kStartPending) continue;
            if (d->state != svc::kStopped || d->startError) return svc::kServiceDependencyFail;
            ++d->startRequests;
            d->state = svc::kStartPending;
            d->transitionStart = m_.clock.tick;
            advanceService(*d, m_.clock.tick);
        }
        ++s->startRequests;
        s->state = svc::kStartPending;
        s->transitionStart = m_.clock.tick;
        // With a startDelay of 0, the service is already running when start returns.
        advanceService(*s, m_.clock.tick);
        return err::kSuccess;
    }

    Result<std::vector<DependentService>> dependents(std::uint32_t states) override {
        using R = Result<std::vector<DependentService>>;
        std::lock_guard lock(m_.mutex);
        if (auto e = m_.faults.take(L"EnumDependentServicesW", name_)) return R::failure(*e);
        if (!(access_ & svc::kEnumerateDependents)) return R::failure(err::kAccessDenied);
        std::vector<DependentService> out;
        for (auto& other : m_.services.services) {
            if (!dependsOn(other, name_)) continue;
            const ServiceStatus st = serviceStatus(other, m_.clock.tick);
            const bool active = st.currentState != svc::kStopped;
            // Pending states count as active. Passing both state flags lists every dependent.
            if ((active && (states & svc::kStateActive)) || (!active && (states & svc::kStateInactive)))
                out.push_back(DependentService{other.name, other.displayName, st});
        }
        return R::success(std::move(out));
    }

    Win32Error notifyStatusChange(std::uint32_t mask, ServiceNotify& notify) override {
        std::lock_guard lock(m_.mutex);
        if (auto e = m_.faults.take(L"NotifyServiceStatusChangeW", name_)) return *e;
        if (!(access_ & svc::kQueryStatus)) return err::kAccessDenied;
        // Only a pointer to notify is kept, so the caller must keep it alive until the callback
        // fires or this handle is destroyed.
        m_.services.notifications.push_back(SimServiceNotification{this, name_, mask, &notify});
        return err::kSuccess;
    }

private:
    SimMachine& m_;
    SimHandleCount count_;
    std::wstring name_;
    std::uint32_t access_;
};

class SimServiceManager final : public ServiceManager {
public:
    explicit SimServiceManager(SimMachine& m) : m_(m), count_(m.handles, L"service manager", L"OpenSCManagerW") {}

    Win32Error openService(std::wstring_view name, std::uint32_t access,
                           std::unique_ptr<ServiceHandle>& service) override {
        service.reset();
        std::lock_guard lock(m_.mutex);
        if (auto e = m_.faults.take(L"OpenServiceW", name)) return *e;
        SimService* s = findService(m_, name);
        if (!s) return svc::kServiceDoesNotExist;
        // Administrators may ask for any access.
        if (!m_.services.admin && (access & ~kUserServiceAccess)) return err::kAccessDenied;
        // The handle stores the service's own spelling of the name, not the caller's.
        service = std::make_unique<SimServiceHandle>(m_, s->name, access);
        return err::kSuccess;
    }

private:
    SimMachine& m_;
    SimHandleCount count_;
};

}  // namespace

Win32Error SimServiceControl::openManager(std::uint32_t access, std::unique_ptr<ServiceManager>& manager) {
    manager.reset();
    std::lock_guard lock(m_.mutex);
    // This fault has no subject, unlike the per-service ones.
    if (auto e = m_.faults.take(L"OpenSCManagerW")) return *e;
    if (!m_.services.admin && (access & ~kUserManagerAccess)) return err::kAccessDenied;
    manager = std::make_unique<SimServiceManager>(m_);
    return err::kSuccess;
}

}  // namespace pos::sim

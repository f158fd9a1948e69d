// The Service Control Manager as the program uses it for the "Spooler"
// service: open the manager and a service with an access mask, query the
// status, stop, start, list the active dependents and watch for status
// changes. Handles close when their objects go.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_error.h"

namespace pos {

namespace svc {
// Service states (dwCurrentState).
inline constexpr std::uint32_t kStopped = 1;
inline constexpr std::uint32_t kStartPending = 2;
inline constexpr std::uint32_t kStopPending = 3;
inline constexpr std::uint32_t kRunning = 4;
inline constexpr std::uint32_t kContinuePending = 5;
inline constexpr std::uint32_t kPausePending = 6;
inline constexpr std::uint32_t kPaused = 7;
// Service manager access.
inline constexpr std::uint32_t kManagerConnect = 0x1;
inline constexpr std::uint32_t kManagerEnumerateService = 0x4;
inline constexpr std::uint32_t kManagerAllAccess = 0xF003F;
// Service access.
inline constexpr std::uint32_t kQueryConfig = 0x1;
inline constexpr std::uint32_t kQueryStatus = 0x4;
inline constexpr std::uint32_t kEnumerateDependents = 0x8;
inline constexpr std::uint32_t kStart = 0x10;
inline constexpr std::uint32_t kStop = 0x20;
inline constexpr std::uint32_t kInterrogate = 0x80;
inline constexpr std::uint32_t kServiceAllAccess = 0xF01FF;
// Controls.
inline constexpr std::uint32_t kControlStop = 1;
// EnumDependentServicesW states.
inline constexpr std::uint32_t kStateActive = 1;
inline constexpr std::uint32_t kStateInactive = 2;
inline constexpr std::uint32_t kStateAll = 3;
// NotifyServiceStatusChangeW masks.
inline constexpr std::uint32_t kNotifyStopped = 0x1;
inline constexpr std::uint32_t kNotifyStartPending = 0x2;
inline constexpr std::uint32_t kNotifyStopPending = 0x4;
inline constexpr std::uint32_t kNotifyRunning = 0x8;
inline constexpr std::uint32_t kNotifyContinuePending = 0x10;
inline constexpr std::uint32_t kNotifyPausePending = 0x20;
inline constexpr std::uint32_t kNotifyPaused = 0x40;
inline constexpr std::uint32_t kNotifyAllStates = 0x7F;
// The errors the service calls report are in platform/win32_error.h.
}  // namespace svc

// SERVICE_STATUS_PROCESS.
struct ServiceStatus {
    std::uint32_t serviceType = 0;
    std::uint32_t currentState = 0;
    std::uint32_t controlsAccepted = 0;
    std::uint32_t win32ExitCode = 0;
    std::uint32_t serviceSpecificExitCode = 0;
    std::uint32_t checkPoint = 0;
    std::uint32_t waitHint = 0;
    std::uint32_t processId = 0;
    std::uint32_t serviceFlags = 0;
};

// ENUM_SERVICE_STATUSW.
struct DependentService {
    std::wstring serviceName;
    std::wstring displayName;
    ServiceStatus status;
};

// SERVICE_NOTIFYW as the caller keeps it. The callback runs on the thread
// that registered, with the record filled: notificationStatus 0 and the
// status, or the error that ended the watch. The record must outlive the
// registration.
struct ServiceNotify {
    std::uint32_t notificationStatus = 0;
    ServiceStatus status;
    std::uint32_t notificationsTriggered = 0;
    std::function<void(ServiceNotify&)> callback;
};

class ServiceHandle {
public:
    virtual ~ServiceHandle() = default;
    // QueryServiceStatusEx with SC_STATUS_PROCESS_INFO.
    virtual Result<ServiceStatus> queryStatus() = 0;
    // ControlService: the status the service returned with the control.
    virtual Result<ServiceStatus> control(std::uint32_t control) = 0;
    // StartServiceW with no arguments.
    [[nodiscard]] virtual Win32Error start() = 0;
    // EnumDependentServicesW for the given states (svc::kStateActive ...).
    virtual Result<std::vector<DependentService>> dependents(std::uint32_t states) = 0;
    // NotifyServiceStatusChangeW: one notification for the states in mask.
    [[nodiscard]] virtual Win32Error notifyStatusChange(std::uint32_t mask, ServiceNotify& notify) = 0;
};

class ServiceManager {
public:
    virtual ~ServiceManager() = default;
    // OpenServiceW by key name.
    [[nodiscard]] virtual Win32Error openService(std::wstring_view name, std::uint32_t access,
                                                 std::unique_ptr<ServiceHandle>& service) = 0;
};

class ServiceControl {
public:
    virtual ~ServiceControl() = default;
    // OpenSCManagerW on the local machine, the active services database.
    [[nodiscard]] virtual Win32Error openManager(std::uint32_t access, std::unique_ptr<ServiceManager>& manager) = 0;
};

}  // namespace pos

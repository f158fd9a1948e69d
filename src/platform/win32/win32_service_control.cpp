#include "platform/win32/win32_service_control.h"

#include <vector>

#include "base/unique_handle.h"
#include "platform/win32/windows_api.h"

namespace pos::win32 {
namespace {

struct ServiceHandleTraits {
    using Handle = SC_HANDLE;
    static Handle invalid() noexcept { return nullptr; }
    static void close(Handle h) noexcept { ::CloseServiceHandle(h); }
};
using UniqueService = UniqueHandle<ServiceHandleTraits>;

Win32Error lastError() { return static_cast<Win32Error>(::GetLastError()); }

ServiceStatus fromStatus(const SERVICE_STATUS_PROCESS& s) {
    return ServiceStatus{s.dwServiceType, s.dwCurrentState, s.dwControlsAccepted, s.dwWin32ExitCode,
                         s.dwServiceSpecificExitCode, s.dwCheckPoint, s.dwWaitHint, s.dwProcessId,
                         s.dwServiceFlags};
}

ServiceStatus fromStatus(const SERVICE_STATUS& s) {
    return ServiceStatus{s.dwServiceType, s.dwCurrentState, s.dwControlsAccepted, s.dwWin32ExitCode,
                         s.dwServiceSpecificExitCode, s.dwCheckPoint, s.dwWaitHint, 0, 0};
}

class Win32ServiceHandle final : public ServiceHandle {
public:
    explicit Win32ServiceHandle(SC_HANDLE h) : service_(h) {}

    Result<ServiceStatus> queryStatus() override {
        SERVICE_STATUS_PROCESS status{};
        DWORD needed = 0;
        static_assert(sizeof(status) == 36);
        if (!::QueryServiceStatusEx(service_.get(), SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status),
                                    sizeof(status), &needed))
            return Result<ServiceStatus>::failure(lastError());
        return Result<ServiceStatus>::success(fromStatus(status));
    }

    Result<ServiceStatus> control(std::uint32_t code) override {
        SERVICE_STATUS status{};
        if (!::ControlService(service_.get(), code, &status)) return Result<ServiceStatus>::failure(lastError());
        return Result<ServiceStatus>::success(fromStatus(status));
    }

    Win32Error start() override {
        if (!::StartServiceW(service_.get(), 0, nullptr)) return lastError();
        return ERROR_SUCCESS;
    }

    Result<std::vector<DependentService>> dependents(std::uint32_t states) override {
        using R = Result<std::vector<DependentService>>;
        DWORD needed = 0;
        DWORD count = 0;
        // Success with no buffer means there are none.
        if (::EnumDependentServicesW(service_.get(), states, nullptr, 0, &needed, &count)) return R::success({});
        if (::GetLastError() != ERROR_MORE_DATA) return R::failure(lastError());
        std::vector<BYTE> buffer(needed, 0);
        if (!::EnumDependentServicesW(service_.get(), states, reinterpret_cast<ENUM_SERVICE_STATUSW*>(buffer.data()),
                                      needed, &needed, &count))
            return R::failure(lastError());
        const auto* records = reinterpret_cast<const ENUM_SERVICE_STATUSW*>(buffer.data());
        std::vector<DependentService> out;
        out.reserve(count);
        for (DWORD i = 0; i < count; ++i)
            out.push_back(DependentService{records[i].lpServiceName ? records[i].lpServiceName : L"",
                                           records[i].lpDisplayName ? records[i].lpDisplayName : L"",
                                           fromStatus(records[i].ServiceStatus)});
        return R::success(std::move(out));
    }

    Win32Error notifyStatusChange(std::uint32_t mask, ServiceNotify& notify) override {
        // The system record stays with the handle; the callback copies what
        // it says into the caller's record.
        record_ = SERVICE_NOTIFYW{};
        record_.dwVersion = SERVICE_NOTIFY_STATUS_CHANGE;
        record_.pfnNotifyCallback = &Win32ServiceHandle::onNotify;
        record_.pContext = &notify;
        const DWORD status = ::NotifyServiceStatusChangeW(service_.get(), mask, &record_);
        return static_cast<Win32Error>(status);
    }

private:
    static void CALLBACK onNotify(void* parameter) {
        auto* record = static_cast<SERVICE_NOTIFYW*>(parameter);
        auto* notify = static_cast<ServiceNotify*>(record->pContext);
        notify->notificationStatus = record->dwNotificationStatus;
        notify->status = fromStatus(record->ServiceStatus);
        notify->notificationsTriggered = record->dwNotificationTriggered;
        if (notify->callback) notify->callback(*notify);
    }

    UniqueService service_;
    SERVICE_NOTIFYW record_{};
};

class Win32ServiceManager final : public ServiceManager {
public:
    explicit Win32ServiceManager(SC_HANDLE h) : manager_(h) {}

    Win32Error openService(std::wstring_view name, std::uint32_t access,
                           std::unique_ptr<ServiceHandle>& service) override {
        service.reset();
        const std::wstring key(name);
        SC_HANDLE h = ::OpenServiceW(manager_.get(), key.c_str(), access);
        if (!h) return lastError();
        service = std::make_unique<Win32ServiceHandle>(h);
        return ERROR_SUCCESS;
    }

private:
    UniqueService manager_;
};

}  // namespace

Win32Error Win32ServiceControl::openManager(std::uint32_t access, std::unique_ptr<ServiceManager>& manager) {
    manager.reset();
    SC_HANDLE h = ::OpenSCManagerW(nullptr, nullptr, access);
    if (!h) return lastError();
    manager = std::make_unique<Win32ServiceManager>(h);
    return ERROR_SUCCESS;
}

}  // namespace pos::win32

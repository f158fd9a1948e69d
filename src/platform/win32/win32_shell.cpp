#include "platform/win32/win32_shell.h"

#include "platform/win32/win32_handles.h"
#include "platform/win32/windows_api.h"

#include <objbase.h>
#include <shellapi.h>

namespace pos::win32 {
namespace {

class Win32ShellProcess final : public ShellProcess {
public:
    explicit Win32ShellProcess(HANDLE process) : process_(process) {}
    Win32Error wait(std::uint32_t limitMs) override {
        const DWORD waited = ::WaitForSingleObject(process_.get(), limitMs);
        if (waited == WAIT_OBJECT_0) return err::kSuccess;
        if (waited == WAIT_TIMEOUT) return err::kWaitTimeout;
        const DWORD e = ::GetLastError();
        return e != 0 ? e : err::kInvalidFunction;
    }
    Result<std::uint32_t> exitCode() override {
        DWORD code = 0;
        if (!::GetExitCodeProcess(process_.get(), &code)) return Result<std::uint32_t>::failure(::GetLastError());
        return Result<std::uint32_t>::success(code);
    }

private:
    UniqueEventHandle process_;  // a null-invalid kernel handle
};

const wchar_t* orNull(const std::wstring& s) { return s.empty() ? nullptr : s.c_str(); }

// COM on the calling thread for the length of one ShellExecuteExW: the job
// threads that start programs initialise none of their own. "ShellExecuteExW
// function" asks for COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE,
// since a verb may be carried out by a shell extension through COM. A
// thread already in another apartment (RPC_E_CHANGED_MODE) keeps its own.
class ShellComScope {
public:
    ShellComScope() noexcept
        : initialised_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ShellComScope() {
        if (initialised_) ::CoUninitialize();
    }
    ShellComScope(const ShellComScope&) = delete;
    ShellComScope& operator=(const ShellComScope&) = delete;

private:
    bool initialised_;
};

}  // namespace

Win32Error Win32Shell::execute(const ShellExecuteRequest& request, std::unique_ptr<ShellProcess>& process) {
    process.reset();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = request.mask;
    info.hwnd = static_cast<HWND>(request.ownerWindow);
    info.lpVerb = orNull(request.verb);
    info.lpFile = request.file.c_str();
    info.lpParameters = orNull(request.parameters);
    info.lpDirectory = orNull(request.directory);
    info.nShow = request.show;
    const ShellComScope com;
    if (!::ShellExecuteExW(&info)) {
        const DWORD e = ::GetLastError();
        return e != 0 ? e : err::kFileNotFound;
    }
    if ((request.mask & SEE_MASK_NOCLOSEPROCESS) && info.hProcess)
        process = std::make_unique<Win32ShellProcess>(info.hProcess);
    return err::kSuccess;
}

}  // namespace pos::win32

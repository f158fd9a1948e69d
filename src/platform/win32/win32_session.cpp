#include "platform/win32/win32_session.h"

#include <atomic>
#include <string>

#include "platform/win32/hresult_error.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/windows_api.h"

#include <sddl.h>
#include <shlobj.h>

namespace pos::win32 {
namespace {

// Administrators and SYSTEM only, for the namespace and the mutex in it.
constexpr wchar_t kAdminOnly[] = L"D:P(A;;GA;;;BA)(A;;GA;;;SY)";

struct LocalFreeDeleter {
    void operator()(void* p) const noexcept { ::LocalFree(p); }
};

class Win32NamedLock final : public NamedLock {
public:
    Win32NamedLock(HANDLE mutex, HANDLE space) : mutex_(mutex), space_(space) {}
    ~Win32NamedLock() override {
        ::ReleaseMutex(mutex_);
        ::CloseHandle(mutex_);
        if (space_) ::ClosePrivateNamespace(space_, 0);
    }
    Win32NamedLock(const Win32NamedLock&) = delete;
    Win32NamedLock& operator=(const Win32NamedLock&) = delete;

private:
    HANDLE mutex_;
    HANDLE space_;
};

Win32Error lastErrorOr(DWORD fallback) {
    const DWORD e = ::GetLastError();
    return e != 0 ? e : fallback;
}

// The program's private namespace, bounded by the Administrators group:
// only a process that holds that group can create it, so no standard user
// can make it first; its DACL lets only administrators open it. Null and
// the reason when neither creating nor opening works.
HANDLE openAdminNamespace(SECURITY_ATTRIBUTES& attributes, Win32Error& error) {
    HANDLE boundary = ::CreateBoundaryDescriptorW(kPrivateNamespace, 0);
    if (!boundary) {
        // A system without boundary descriptors has no private namespaces
        // (Wine returns none, and has no AddSIDToBoundaryDescriptor at all);
        // Windows has had them since Vista.
        error = ERROR_CALL_NOT_IMPLEMENTED;
        return nullptr;
    }
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof(administrators);
    HANDLE space = nullptr;
    if (!::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) ||
        !::AddSIDToBoundaryDescriptor(&boundary, administrators)) {
        error = lastErrorOr(ERROR_INVALID_SID);
    } else {
        space = ::CreatePrivateNamespaceW(&attributes, boundary, kPrivateNamespace);
        if (!space && ::GetLastError() == ERROR_ALREADY_EXISTS) space = ::OpenPrivateNamespaceW(boundary, kPrivateNamespace);
        if (!space) error = lastErrorOr(ERROR_INVALID_HANDLE);
    }
    ::DeleteBoundaryDescriptor(boundary);
    return space;
}

// Output that is a console takes wide text; a file or pipe gets UTF-8.
bool writeTo(HANDLE out, std::wstring_view text) {
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return false;
    DWORD mode = 0;
    if (::GetConsoleMode(out, &mode)) {
        DWORD written = 0;
        return ::WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != FALSE;
    }
    if (text.empty()) return true;
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    if (size <= 0) return false;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    DWORD written = 0;
    return ::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != FALSE;
}

}  // namespace

Win32Error Win32Session::acquireNamedLock(std::wstring_view name, std::unique_ptr<NamedLock>& lock) {
    lock.reset();
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdminOnly, SDDL_REVISION_1, &sd, nullptr))
        return lastErrorOr(ERROR_INVALID_SECURITY_DESCR);
    const std::unique_ptr<void, LocalFreeDeleter> descriptor(sd);
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), sd, FALSE};
    Win32Error error = ERROR_SUCCESS;
    HANDLE space = openAdminNamespace(attributes, error);
    std::wstring full = std::wstring(kPrivateNamespace) + L"\\" + std::wstring(name);
    if (!space) {
        // Wine has no private namespaces; Windows has had them since Vista.
        // There the machine-wide name, with an administrators-only DACL, is
        // the best left. Any other failure keeps the lock from being taken.
        if (error != ERROR_CALL_NOT_IMPLEMENTED) return error;
        full = L"Global\\" + std::wstring(kPrivateNamespace) + L"." + std::wstring(name);
    }
    HANDLE mutex = ::CreateMutexW(&attributes, FALSE, full.c_str());
    if (!mutex) {
        const Win32Error e = lastErrorOr(ERROR_INVALID_HANDLE);
        if (space) ::ClosePrivateNamespace(space, 0);
        // A mutex of that name made by someone who denies us access is held
        // by someone else as far as this program is concerned.
        return e == ERROR_ACCESS_DENIED ? err::kLockHeld : e;
    }
    const DWORD wait = ::WaitForSingleObject(mutex, 0);
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) {
        lock = std::make_unique<Win32NamedLock>(mutex, space);
        return ERROR_SUCCESS;
    }
    ::CloseHandle(mutex);
    if (space) ::ClosePrivateNamespace(space, 0);
    return err::kLockHeld;
}

bool Win32Session::elevated() noexcept {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                    &administrators))
        return false;
    BOOL member = FALSE;
    if (!::CheckTokenMembership(nullptr, administrators, &member)) member = FALSE;
    ::FreeSid(administrators);
    return member != FALSE;
}

Result<std::wstring> Win32Session::programDataFolder() {
    wchar_t path[MAX_PATH] = {};
    const HRESULT hr = ::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path);
    if (FAILED(hr)) {
        return Result<std::wstring>::failure(win32ErrorOfHresult(hr, ERROR_PATH_NOT_FOUND));
    }
    std::wstring folder(path);
    while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    if (folder.empty()) return Result<std::wstring>::failure(ERROR_PATH_NOT_FOUND);
    return Result<std::wstring>::success(std::move(folder));
}

namespace {

// The jobs that must not be cut: a count, and an event set while it is 0.
// Both live as long as the process (the console's handler thread may read
// them while the process ends).
std::atomic<int> sessionEndHolds{0};

HANDLE noHoldEvent() {
    static const HANDLE event = ::CreateEventW(nullptr, TRUE, TRUE, nullptr);
    return event;
}

class Win32SessionEndHold final : public SessionEndHold {
public:
    Win32SessionEndHold() {
        if (sessionEndHolds.fetch_add(1) == 0) ::ResetEvent(noHoldEvent());
    }
    ~Win32SessionEndHold() override {
        if (sessionEndHolds.fetch_sub(1) == 1) ::SetEvent(noHoldEvent());
    }
};

// Ctrl+C and Ctrl+Break reach every process attached to a console, and by
// default end it at once: a command-line install would stop halfway. The
// command finishes its job instead and ends with the job's exit code. The
// console's close, a logoff and a shutdown end the process once the handler
// returns (or its grace period has passed): the handler returns only when
// no job is left that a cut would leave half done.
BOOL WINAPI takeConsoleBreak(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT: return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            if (const HANDLE none = noHoldEvent()) (void)::WaitForSingleObject(none, INFINITE);
            return TRUE;
        default: return FALSE;
    }
}

std::atomic<bool> consoleBreaksHeld{false};

}  // namespace

std::unique_ptr<SessionEndHold> Win32Session::holdSessionEnd() {
    (void)noHoldEvent();  // made before the first hold, never inside the handler
    return std::make_unique<Win32SessionEndHold>();
}

bool Win32Session::sessionEndHeld() noexcept { return sessionEndHolds.load() > 0; }

Win32Error Win32Session::blockShutdown(void* window, std::wstring_view reason) {
    const std::wstring text(reason);
    if (!::ShutdownBlockReasonCreate(static_cast<HWND>(window), text.c_str())) return ::GetLastError();
    return ERROR_SUCCESS;
}

void Win32Session::unblockShutdown(void* window) noexcept { (void)::ShutdownBlockReasonDestroy(static_cast<HWND>(window)); }

void Win32Session::holdConsoleBreaks() noexcept {
    (void)noHoldEvent();
    consoleBreaksHeld = true;
    (void)::SetConsoleCtrlHandler(takeConsoleBreak, TRUE);
}

namespace {

// A standard handle this process can write through: a console it is
// attached to, or a file, pipe or device the caller handed it. A GUI
// program started from a console window may find the console's handles in
// its start-up record without being attached to that console: on Windows 7
// above all they are not null, yet name nothing in this process until
// AttachConsole ("AttachConsole function", "GetFileType function"). Such a
// handle answers neither GetConsoleMode nor GetFileType.
bool usableOutput(HANDLE h) noexcept {
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
    DWORD mode = 0;
    if (::GetConsoleMode(h, &mode)) return true;
    return ::GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

bool Win32Session::writeConsole(std::wstring_view text) {
    // A GUI program started with its output redirected writes to the file or
    // pipe it was given; one started from a console window attaches to that
    // console and writes to it.
    static const HANDLE out = [] {
        HANDLE h = ::GetStdHandle(STD_OUTPUT_HANDLE);
        if (usableOutput(h)) return h;
        if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return INVALID_HANDLE_VALUE;
        // A command that held the keys before it had a console registers
        // the handler again now that the console's keys can reach it (a
        // second registration of the same handler does no harm).
        if (consoleBreaksHeld) (void)::SetConsoleCtrlHandler(takeConsoleBreak, TRUE);
        return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    }();
    return writeTo(out, text);
}

}  // namespace pos::win32

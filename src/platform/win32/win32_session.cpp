#include "platform/win32/win32_session.h"

#include <string>

#include "platform/win32/win32_handles.h"
#include "platform/win32/windows_api.h"

#include <shlobj.h>

namespace pos::win32 {
namespace {

class Win32NamedLock final : public NamedLock {
public:
    explicit Win32NamedLock(HANDLE mutex) : mutex_(mutex) {}
    ~Win32NamedLock() override {
        ::ReleaseMutex(mutex_);
        ::CloseHandle(mutex_);
    }
    Win32NamedLock(const Win32NamedLock&) = delete;
    Win32NamedLock& operator=(const Win32NamedLock&) = delete;

private:
    HANDLE mutex_;
};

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
    const std::wstring n(name);
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, n.c_str());
    if (!mutex) {
        const DWORD e = ::GetLastError();
        // A mutex of that name made by someone who denies us access is held
        // by someone else as far as this program is concerned.
        return e == ERROR_ACCESS_DENIED ? err::kLockHeld : (e != 0 ? e : ERROR_INVALID_HANDLE);
    }
    const DWORD wait = ::WaitForSingleObject(mutex, 0);
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) {
        lock = std::make_unique<Win32NamedLock>(mutex);
        return ERROR_SUCCESS;
    }
    ::CloseHandle(mutex);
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
        const Win32Error e = HRESULT_FACILITY(hr) == FACILITY_WIN32 ? HRESULT_CODE(hr) : ERROR_PATH_NOT_FOUND;
        return Result<std::wstring>::failure(e);
    }
    std::wstring folder(path);
    while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    if (folder.empty()) return Result<std::wstring>::failure(ERROR_PATH_NOT_FOUND);
    return Result<std::wstring>::success(std::move(folder));
}

bool Win32Session::writeConsole(std::wstring_view text) {
    // A GUI program started with its output redirected has a standard
    // handle; one started from a console window has to attach to it.
    static const HANDLE out = [] {
        HANDLE h = ::GetStdHandle(STD_OUTPUT_HANDLE);
        if (h != nullptr && h != INVALID_HANDLE_VALUE) return h;
        if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return INVALID_HANDLE_VALUE;
        return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    }();
    return writeTo(out, text);
}

}  // namespace pos::win32

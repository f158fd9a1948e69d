// The program's own process in its session: the named lock that keeps two
// installs apart, whether it runs with administrator rights, the machine's
// shared application-data folder, and the console of the process that
// started it (for the command line's output).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/win32_error.h"

namespace pos {

// A held named lock; it is released when the object goes.
class NamedLock {
public:
    virtual ~NamedLock() = default;
};

// The private namespace of the program's locks.
inline constexpr wchar_t kPrivateNamespace[] = L"Corvalen.PosPrinterSetup";

class Session {
public:
    virtual ~Session() = default;

    // CreateMutexW of that name in the program's private namespace
    // (kPrivateNamespace, bounded by the Administrators group, machine-wide)
    // and a wait of no time for it: the lock, or err::kLockHeld while
    // someone else holds it. Only an administrator's process can make or
    // open the namespace, so no standard user can hold the lock first. A
    // lock left by a process that ended without releasing it is taken over.
    [[nodiscard]] virtual Win32Error acquireNamedLock(std::wstring_view name, std::unique_ptr<NamedLock>& lock) = 0;
    // Whether the process token is a member of Administrators with that
    // group enabled (CheckTokenMembership): false for a filtered token.
    [[nodiscard]] virtual bool elevated() noexcept = 0;
    // SHGetFolderPathW(CSIDL_COMMON_APPDATA): "C:\ProgramData", without a
    // trailing backslash.
    virtual Result<std::wstring> programDataFolder() = 0;
    // Writes text to the standard output the process was given, else to the
    // console of the process that started it (AttachConsole of the parent).
    // False when there is neither.
    virtual bool writeConsole(std::wstring_view text) = 0;
    // From now until the process ends, Ctrl+C and Ctrl+Break in the console
    // the process is (or later gets) attached to do not end it
    // (SetConsoleCtrlHandler with a handler that takes both): a command that
    // changes the machine finishes its job and ends with the job's code.
    virtual void holdConsoleBreaks() noexcept = 0;
};

}  // namespace pos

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

// A job that must not be cut by the session's end runs while this lives.
class SessionEndHold {
public:
    virtual ~SessionEndHold() = default;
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
    // changes the machine finishes its job and ends with the job's code. The
    // console's close and the session's logoff and shutdown, which end the
    // process whatever the handler answers, wait in the handler while a
    // session-end hold lives, until the last one goes (the system ends the
    // process when its grace period has passed).
    virtual void holdConsoleBreaks() noexcept = 0;
    // Marks a job that must not be cut until the returned object goes
    // (holds nest; any thread). While one lives the console's end events
    // wait, and sessionEndHeld() is true for the windows' end-of-session
    // handling.
    [[nodiscard]] virtual std::unique_ptr<SessionEndHold> holdSessionEnd() = 0;
    [[nodiscard]] virtual bool sessionEndHeld() noexcept = 0;
    // ShutdownBlockReasonCreate: the reason Windows shows for the window (an
    // HWND on Windows) while it refuses the session's end; 0 or the error.
    [[nodiscard]] virtual Win32Error blockShutdown(void* window, std::wstring_view reason) = 0;
    // ShutdownBlockReasonDestroy: the window no longer refuses.
    virtual void unblockShutdown(void* window) noexcept = 0;
};

}  // namespace pos

// The lock that keeps installs apart: one wizard or one command-line install
// or removal at a time on the machine.
//
// It lives in the program's private namespace, which is machine-wide (a
// second install may come from another session: a deployment tool running
// as SYSTEM in session 0, a technician on remote desktop) and which only an
// administrator's process can enter, so a standard user cannot hold the
// lock to keep every install out.
#pragma once

#include <memory>

#include "platform/session.h"

namespace pos {

inline constexpr wchar_t kInstallLockName[] = L"Install";

// 0 and the held lock, or err::kLockHeld while another install holds it.
[[nodiscard]] inline Win32Error acquireInstallLock(Session& session, std::unique_ptr<NamedLock>& lock) {
    return session.acquireNamedLock(kInstallLockName, lock);
}

}  // namespace pos

// The lock that keeps installs apart: one wizard or one command-line install
// or removal at a time on the machine.
//
// "Global\": what it guards is machine-wide (the spooler, its driver store,
// the driver directory), and a second install may come from another session
// (a deployment tool running as SYSTEM in session 0, a technician on remote
// desktop), which a "Local\" name would not see.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace pos {

inline constexpr wchar_t kInstallLockName[] = L"Global\\Corvalen.PosPrinterSetup.Install";

// 0 and the held lock, or err::kLockHeld while another install holds it.
[[nodiscard]] inline Win32Error acquireInstallLock(Platform& platform, std::unique_ptr<NamedLock>& lock) {
    return platform.session.acquireNamedLock(kInstallLockName, lock);
}

}  // namespace pos

// Windows protected print mode: when it is on, the spooler runs only the
// system's own print stack and takes no printer maker's driver, so an
// install has to stop before it changes anything. Raw test prints to a port
// are not affected.
#pragma once

#include "platform/registry.h"
#include "platform/system_info.h"

namespace pos {

// On when the policy value (Group Policy or Intune) is 1, on any build; from
// build 26100 also when the system itself says so. A value of another type,
// or one that cannot be read, counts as not set; a system that cannot
// answer counts as off.
[[nodiscard]] bool IsProtectedPrintModeOn(Registry& registry, SystemInfo& system);

}  // namespace pos

// The program's windows as the subsystems take them: a toolkit window handle
// becomes the platform's OwnerWindow (the owner of what the system opens:
// print UI dialogs, outside programs' boxes) here, and back, so nothing below
// app names a toolkit type.
#pragma once

#include "platform/owner_window.h"
#include "toolkit/window/window_handle.h"

namespace pos {

[[nodiscard]] inline OwnerWindow ownerWindowOf(tk::WindowHandle window) noexcept { return OwnerWindow{window.native}; }
[[nodiscard]] inline tk::WindowHandle windowOf(OwnerWindow owner) noexcept { return tk::WindowHandle{owner.native}; }

}  // namespace pos

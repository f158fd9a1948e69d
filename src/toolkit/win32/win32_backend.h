// The Win32 backend: real windows drawn with GDI and GDI+.
// The program's entry installs it (tk::installWindowBackend) before it makes
// its first window.
#pragma once

#include "toolkit/window/window_backend.h"

namespace pos::tk::win32 {

[[nodiscard]] WindowBackend& windowBackend();

}  // namespace pos::tk::win32

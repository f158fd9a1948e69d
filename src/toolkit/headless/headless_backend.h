// The headless backend: windows without a screen, for tests, the benchmarks and the scenario runner.
// The program's entry installs it (tk::installWindowBackend) before it makes
// its first window.
#pragma once

#include "toolkit/window/window_backend.h"

namespace pos::tk::headless {

[[nodiscard]] WindowBackend& windowBackend();

}  // namespace pos::tk::headless

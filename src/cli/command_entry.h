// The product's entry for a command line: the same start as the wizard's,
// then the command instead of the window; returns the exit code.
#pragma once

#include <string_view>

#include "app/entry.h"
#include "cli/progress_window.h"

namespace pos::cli {

// True when the command line holds any argument (the wizard takes none).
[[nodiscard]] bool hasArguments(std::wstring_view commandLine);

// An install or removal that is not quiet shows its job in a window of
// progressWindows (none when null).
[[nodiscard]] int runCommandLine(EntryServices& services, void* instanceHandle, std::wstring_view commandLine,
                                 ProgressWindowFactory progressWindows = nullptr);

}  // namespace pos::cli

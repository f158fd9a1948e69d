// The small window an install or removal from the command line shows while
// its job runs (none when the command is quiet). The command line says what
// it needs of the window; the wizard's layer builds it, and the product's
// entry passes the factory in, as it passes the wizard's main window.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "toolkit/window/window_handle.h"

namespace pos {
class AppContext;
}

namespace pos::cli {

class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // Creates the window on the calling thread, captioned with the program's
    // name and showing what runs; false when no window could be made.
    virtual bool showRunning(std::wstring_view runningLine) = 0;
    // Where the job's log lines and animation messages go.
    [[nodiscard]] virtual tk::WindowHandle logWindow() const = 0;
    // Handles the window's messages until it has closed. The window stays
    // open, whatever the user does, until jobEnded().
    virtual void runUntilClosed() = 0;
    // From any thread: the job has ended, the window closes itself.
    virtual void jobEnded() = 0;
};

using ProgressWindowFactory = std::function<std::unique_ptr<ProgressWindow>(AppContext&)>;

}  // namespace pos::cli

// Where a command's words go: the console (or redirected output) of the
// process that started it; a reason or the usage that finds no console is
// shown in a message box unless the command is quiet.
#pragma once

#include <string>
#include <string_view>

#include "app/app_context.h"
#include "toolkit/message_box.h"

namespace pos::cli {

class CommandOutput {
public:
    CommandOutput(AppContext& context, tk::MessageBoxes& boxes, bool quiet)
        : context_(context), boxes_(boxes), quiet_(quiet) {}

    // One line to the console; false when there is none.
    bool line(std::wstring_view text);
    // A message for the user: the console, else a box (none when quiet).
    void tell(std::wstring_view text);
    // tell(), and into the log file in red when one is open.
    void fail(std::wstring_view text);

    [[nodiscard]] AppContext& context() const noexcept { return context_; }
    [[nodiscard]] tk::MessageBoxes& boxes() const noexcept { return boxes_; }

private:
    AppContext& context_;
    tk::MessageBoxes& boxes_;
    bool quiet_;
};

}  // namespace pos::cli

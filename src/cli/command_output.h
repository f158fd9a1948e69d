// Where a command's words go: the console (or redirected output) of the
// process that started it; a reason or the usage that finds no console is
// shown in a message box unless the command is quiet. A command that is not
// quiet also shows its install or removal job in a progress window, when the
// entry gave a way to make one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/app_context.h"
#include "base/trace.h"
#include "cli/progress_window.h"
#include "platform/session.h"
#include "toolkit/message_box.h"

namespace pos::cli {

class CommandOutput {
public:
    // `session` is the process's own: its console, its rights, its keys.
    CommandOutput(AppContext& context, Session& session, tk::MessageBoxes& boxes, bool quiet,
                  ProgressWindowFactory progressWindows = nullptr)
        : context_(context),
          session_(session),
          boxes_(boxes),
          quiet_(quiet),
          progressWindows_(std::move(progressWindows)) {}

    // One line to the console; false when there is none.
    bool line(std::wstring_view text);
    // A message for the user: the console, else a box (none when quiet).
    void tell(std::wstring_view text);
    // tell(), and into the log file in red when one is open.
    void fail(std::wstring_view text);

    [[nodiscard]] AppContext& context() const noexcept { return context_; }
    [[nodiscard]] Session& session() const noexcept { return session_; }
    // Text to the console as it is, in one write; false when there is none.
    bool write(std::wstring_view text) { return session_.writeConsole(std::wstring(text)); }
    [[nodiscard]] tk::MessageBoxes& boxes() const noexcept { return boxes_; }
    // The progress window for a job; null when quiet or none can be made.
    [[nodiscard]] std::unique_ptr<ProgressWindow> progressWindow() const;
    // Keeps the command's copy of the trace (into its log file) until the
    // command's output goes.
    void keepTraceCopy(std::unique_ptr<TraceCopy> copy) { traceCopy_ = std::move(copy); }

private:
    AppContext& context_;
    Session& session_;
    tk::MessageBoxes& boxes_;
    bool quiet_;
    ProgressWindowFactory progressWindows_;
    std::shared_ptr<TraceCopy> traceCopy_;
};

}  // namespace pos::cli

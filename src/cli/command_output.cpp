#include "cli/command_output.h"

#include "app/use_cases/run_log.h"

namespace pos::cli {

bool CommandOutput::line(std::wstring_view text) {
    return session_.writeConsole(std::wstring(text) + L"\r\n");
}

void CommandOutput::tell(std::wstring_view text) {
    if (line(text) || quiet_) return;
    boxes_.show(tk::WindowHandle{}, std::wstring(text), context_.text(L"tip.dlgtitle"), tk::mb::kIconInformation);
}

void CommandOutput::fail(std::wstring_view text) {
    writeRunLog(context_, text, true);
    tell(text);
}

std::unique_ptr<ProgressWindow> CommandOutput::progressWindow() const {
    if (quiet_ || !progressWindows_) return nullptr;
    return progressWindows_(context_);
}

}  // namespace pos::cli

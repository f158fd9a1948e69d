/*
 * Keeps the main window's install log: texts and system error texts come from the context's
 * resources in its language, and each line goes to the window's pane and, unless it clears, to the
 * log file. writeLogFileNotes writes a run's preparation notes into that file.
 */
#include "app/app_install_log.h"

#include "app/app_context.h"
#include "platform/error_text.h"

namespace pos {

std::wstring AppInstallLog::text(std::wstring_view id) const { return resources_.getText(id); }

void AppInstallLog::append(std::wstring_view line, bool red, bool clear) {
    // Clearing empties the pane only: the file keeps every earlier install.
    if (file_ && !clear) file_->write(line, red);
    view_.logLine(window_, line, red, clear);
}

void writeLogFileNotes(AppContext& c, const PreparedLogFile& prepared) {
    // Without an open log file the notes are dropped; they never reach the pane.
    if (!c.logFile) return;
    if (!prepared.makerFolderSkipped.empty())
        c.logFile->write(c.text(L"tip.makerfolderskipped", prepared.makerFolderSkipped), false);
    if (!c.logFile->heldByAnotherProcess().empty())
        c.logFile->write(c.text(L"tip.logheld", c.logFile->heldByAnotherProcess()), false);
    for (const auto& aside : prepared.movedAside) c.logFile->write(c.text(L"tip.movedfolder", aside), false);
}

std::wstring AppInstallLog::errorText(std::uint32_t code) const {
    return systemErrorText(errors_, languageId_, code);
}

}  // namespace pos

#include "app/use_cases/run_log.h"

#include "app/app_context.h"
#include "app/app_install_log.h"
#include "engine/log_file.h"

namespace pos {

Result<std::shared_ptr<LogFile>> openLogFile(AppContext& app, std::wstring_view givenPath, bool asRunLog) {
    using R = Result<std::shared_ptr<LogFile>>;
    Platform& p = app.platform();
    const PreparedLogFile prepared = givenPath.empty() ? prepareDefaultLogFile(p.session, p.fileSystem, p.clock)
                                                       : prepareGivenLogFile(p.fileSystem, givenPath);
    if (prepared.error != err::kSuccess) return R::failure(prepared.error);
    auto file = std::make_shared<LogFile>(p.fileSystem, p.clock, prepared.path);
    if (asRunLog) {
        app.logFile = file;
        writeLogFileNotes(app, prepared);
    }
    return R::success(std::move(file));
}

Result<RunLogStart> startRunLog(AppContext& app, std::wstring_view givenPath, std::wstring_view firstLine) {
    using R = Result<RunLogStart>;
    const auto opened = openLogFile(app, givenPath, true);
    if (!opened.ok()) {
        R refused = R::failure(opened.error);
        refused.argument = std::wstring(givenPath);
        return refused;
    }
    LogFile& file = *opened.value;
    file.write(firstLine, false);
    if (const Win32Error e = file.firstError(); e != err::kSuccess) {
        R refused = R::failure(e);
        refused.argument = file.path();
        app.logFile.reset();
        return refused;
    }
    return R::success(RunLogStart{file.path(), file.heldByAnotherProcess()});
}

void writeRunLog(AppContext& app, std::wstring_view line, bool isError) {
    if (app.logFile) app.logFile->write(line, isError);
}

Win32Error runLogError(const AppContext& app) { return app.logFile ? app.logFile->firstError() : err::kSuccess; }

std::wstring defaultLogPath(const AppContext& app) {
    return app.platform().session.programDataFolder().value + L"\\" + std::wstring(kLogFolder) + L"\\" +
           std::wstring(kLogFileName);
}

}  // namespace pos

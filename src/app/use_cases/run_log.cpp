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

std::wstring defaultLogPath(const AppContext& app) {
    return app.platform().session.programDataFolder().value + L"\\" + std::wstring(kLogFolder) + L"\\" +
           std::wstring(kLogFileName);
}

}  // namespace pos

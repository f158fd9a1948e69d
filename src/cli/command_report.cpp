// /report FILE.zip: the support report the wizard's finished page saves,
// written to the file named.
#include "app/app_install_log.h"
#include "app/support_report.h"
#include "cli/command_run.h"
#include "cli/exit_codes.h"
#include "engine/log_file.h"
#include "platform/error_text.h"

namespace pos::cli {

int runReport(const CommandOptions& o, CommandOutput& out) {
    AppContext& c = out.context();
    // The report holds the log the wizard and the command line write.
    if (!c.logFile) {
        const PreparedLogFile log = prepareDefaultLogFile(c.platform().session, c.platform().fileSystem, c.platform().clock);
        if (log.error == err::kSuccess) {
            c.logFile = std::make_shared<LogFile>(c.platform().fileSystem, c.platform().clock, log.path);
            // A log that could not be opened is no log: the report says so
            // rather than read whatever is at its path.
            if (c.logFile->firstError() != err::kSuccess) c.logFile.reset();
            else writeLogFileNotes(c, log);
        }
    }
    const Win32Error error = SaveSupportReport(c, o.reportPath);
    if (error == err::kSuccess) {
        out.tell(c.text(L"tip.reportsaved", o.reportPath));
        return exitcode::kSuccess;
    }
    out.tell(c.text(L"tip.reportfailed") + L"\r\n" + systemErrorText(c.platform().errors, c.languageId, error));
    return error == err::kInvalidParameter ? exitcode::kBadArguments : exitcode::kFailure;
}

}  // namespace pos::cli

// /report FILE.zip: the support report the wizard's finished page saves,
// written to the file named.
#include "app/support_report.h"
#include "app/use_cases/run_log.h"
#include "cli/command_run.h"
#include "cli/exit_codes.h"
#include "engine/log_file.h"

namespace pos::cli {

int runReport(const CommandOptions& o, CommandOutput& out) {
    AppContext& c = out.context();
    // The report holds the log the wizard and the command line write.
    if (!c.logFile) {
        const auto opened = openLogFile(c, {}, true);
        // A log that could not be opened is no log: the report says so
        // rather than read whatever is at its path.
        if (opened.ok() && opened.value->firstError() != err::kSuccess) c.logFile.reset();
    }
    const Win32Error error = SaveSupportReport(c, o.reportPath);
    if (error == err::kSuccess) {
        out.tell(c.text(L"tip.reportsaved", o.reportPath));
        return exitcode::kSuccess;
    }
    out.tell(c.text(L"tip.reportfailed") + L"\r\n" + c.errorText(error));
    return error == err::kInvalidParameter ? exitcode::kBadArguments : exitcode::kFailure;
}

}  // namespace pos::cli

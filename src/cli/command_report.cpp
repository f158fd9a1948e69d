// /report FILE.zip: the support report the wizard's finished page saves,
// written to the file named.
#include "app/use_cases/report.h"
#include "cli/command_run.h"
#include "cli/exit_codes.h"

namespace pos::cli {

int runReport(const CommandOptions& o, CommandOutput& out) {
    AppContext& c = out.context();
    const Outcome saved = saveReport(c, ReportRequest{o.reportPath});
    if (saved.ok()) {
        out.tell(c.text(L"tip.reportsaved", o.reportPath));
        return exitcode::kSuccess;
    }
    out.tell(c.text(saved.textId) + L"\r\n" + c.errorText(saved.error));
    return saved.error == err::kInvalidParameter ? exitcode::kBadArguments : exitcode::kFailure;
}

}  // namespace pos::cli

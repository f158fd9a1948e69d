#include "app/use_cases/report.h"

#include "app/app_context.h"
#include "app/support_report.h"
#include "app/use_cases/run_log.h"
#include "engine/log_file.h"

namespace pos {

Outcome saveReport(AppContext& app, const ReportRequest& request) {
    if (!app.logFile) {
        const auto opened = openLogFile(app, {}, true);
        if (opened.ok() && opened.value->firstError() != err::kSuccess) app.logFile.reset();
    }
    if (const Win32Error e = SaveSupportReport(app, request.path); e != err::kSuccess)
        return Outcome::refusal(e, L"tip.reportfailed", request.path);
    return Outcome::success(Done{});
}

}  // namespace pos

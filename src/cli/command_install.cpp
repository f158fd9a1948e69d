// /install and /remove: the wizard's install job and removal, every log line
// going to the log file; shown in the progress window unless quiet.
#include "app/install_job_end.h"
#include "base/text.h"
#include "cli/command_checks.h"
#include "cli/command_run.h"
#include "cli/exit_codes.h"
#include "app/use_cases/install.h"
#include "app/use_cases/removal.h"
#include "app/use_cases/run_log.h"

namespace pos::cli {
namespace {

int finish(CommandOutput& out, int code) {
    writeRunLog(out.context(), out.context().text(L"cli.exitcode", decimal(code)), false);
    return code;
}

}  // namespace

int runInstall(const CommandOptions& o, std::wstring_view commandLine, CommandOutput& out) {
    AppContext& c = out.context();
    if (const auto e = checkModel(o, out, true); !e.ok()) return refusalCode(e);
    const auto port = checkPort(o, out, false);
    if (!port.ok()) return refusalCode(port);
    if (const auto e = checkNameAndLog(o, out); !e.ok()) return refusalCode(e);
    std::unique_ptr<NamedLock> lock;
    if (const auto e = prepareChange(o, commandLine, out, lock); !e.ok()) return refusalCode(e);
    InstallRequest request;
    request.modelId = *o.model;
    request.portName = port.value.name;
    request.setDefault = o.setDefault;
    request.removeOldDrivers = o.removeOld;
    request.printerName = o.printerName;
    request.genericDriverAccepted = o.generic;
    // Run again (after a cut, or by a roll-out that repeats), the install
    // keeps the model's queue already on the port rather than add "X (1)".
    request.reuseQueueOnPort = true;
    request.quiet = o.quiet;
    Result<InstallPlan> plan = prepareInstall(c, request);
    if (!plan.ok()) {
        out.fail(c.text(plan.textId));
        return finish(out, exitcode::kFailure);
    }
    if (port.value.use == PortUse::CreateNew) {
        if (const auto e = createPort(o, out); !e.ok()) return finish(out, refusalCode(e));
    }

    // The job reads the old printers and drivers itself (with /removeold);
    // its end comes back to this thread and is stored in the context here.
    InstallJobEnd end;
    runShowingProgress(out, fillFormat(c.text(L"cli.progress.install"), {plan.value.settings.driverName, port.value.name}),
                       [&c, &plan, &end](tk::WindowHandle logWindow) { end = runInstall(c, plan.value, logWindow); });
    c.applyInstallJobEnd(end);
    const InstallResult& result = end.result;
    // A printer made after a removal that left old ones, or without the
    // default or port it was asked for, is not the install that was asked.
    if (!result.printerCreated || result.removalFailed || result.settingFailed)
        return finish(out, exitcode::kFailure);
    return finish(out, result.restartNeeded ? exitcode::kRestartNeeded : exitcode::kSuccess);
}

int runRemove(const CommandOptions& o, std::wstring_view commandLine, CommandOutput& out) {
    AppContext& c = out.context();
    if (const auto e = checkModel(o, out, true); !e.ok()) return refusalCode(e);
    if (const auto e = checkNameAndLog(o, out); !e.ok()) return refusalCode(e);
    std::unique_ptr<NamedLock> lock;
    if (const auto e = prepareChange(o, commandLine, out, lock); !e.ok()) return refusalCode(e);
    Result<InstallPlan> plan = prepareRemoval(c, RemovalRequest{*o.model});
    if (!plan.ok()) {
        out.fail(c.text(plan.textId));
        return finish(out, exitcode::kFailure);
    }
    RemovalOutcome outcome;
    runShowingProgress(out, c.text(L"cli.progress.remove", plan.value.settings.driverName),
                       [&c, &plan, &outcome](tk::WindowHandle logWindow) {
                           outcome = runRemoval(c, plan.value, logWindow);
                       });
    // Every refusal (a list not read, a delete refused, the spooler left
    // down) fails the removal, a driver in use included: nothing schedules
    // its deletion for the restart.
    if (outcome.failed) return finish(out, exitcode::kFailure);
    return finish(out, outcome.restartNeeded ? exitcode::kRestartNeeded : exitcode::kSuccess);
}

}  // namespace pos::cli

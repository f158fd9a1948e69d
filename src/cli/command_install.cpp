// /install and /remove: the wizard's install job and removal, every log line
// going to the log file; shown in the progress window unless quiet.
#include "app/install_job_end.h"
#include "app/owner_window.h"
#include "base/text.h"
#include "cli/command_checks.h"
#include "cli/command_run.h"
#include "cli/exit_codes.h"
#include "engine/install_steps.h"
#include "sysinfo/protected_print.h"

namespace pos::cli {
namespace {

int finish(CommandOutput& out, int code) {
    if (out.context().logFile) out.context().logFile->write(out.context().text(L"cli.exitcode", decimal(code)), false);
    return code;
}

}  // namespace

int runInstall(const CommandOptions& o, std::wstring_view commandLine, CommandOutput& out) {
    AppContext& c = out.context();
    bool createNewPort = false;
    if (auto e = checkModel(o, out, true)) return *e;
    if (auto e = checkPort(o, out, createNewPort, false)) return *e;
    if (auto e = checkNameAndLog(o, out)) return *e;
    std::unique_ptr<NamedLock> lock;
    if (auto e = prepareChange(o, commandLine, out, lock)) return *e;
    // With protected print mode on the spooler takes no maker's driver (and
    // the generic text driver is not known to be allowed): nothing changes.
    if (IsProtectedPrintModeOn(c.platform().registry, c.platform().system)) {
        out.fail(c.text(L"tip.protectedprintmode"));
        return finish(out, exitcode::kFailure);
    }
    if (createNewPort) {
        if (auto e = createPort(o, out)) return finish(out, *e);
    }

    const ModelDriverSet& set = c.modelDriverSets.at(*o.model);
    InstallSettings& s = c.settings;
    s.modelId = s.listModelId = *o.model;
    s.portName = o.port;
    s.setDefault = o.setDefault ? 1 : -1;
    s.deleteOldDriver = o.removeOld ? 1 : 0;
    s.driverName = set.driverName;
    s.printerName = set.printerName;
    s.openProperties = false;
    s.quiet = o.quiet;
    s.useGenericDriver = false;
    // Run again (after a cut, or by a roll-out that repeats), the install
    // keeps the model's queue already on the port rather than add "X (1)".
    s.reuseQueueOnPort = true;
    if (!ArchiveHasDriverFiles(set, c.platform().system, c.resources())) {
        if (!o.generic) {
            out.fail(c.text(L"tip.nomodeldriverfiles"));
            return finish(out, exitcode::kFailure);
        }
        s.useGenericDriver = true;
    }

    // The job's inputs are taken here (with /removeold the job reads the old
    // printers and drivers itself); the job names the printer after the
    // set, which /name changes for this job only. Its end comes back to
    // this thread and is stored in the context here.
    InstallJobInputs job = c.installJobInputs();
    if (!o.printerName.empty() && job.driverSet) job.settings.printerName = job.driverSet->printerName = o.printerName;
    InstallJobEnd end;
    runShowingProgress(out, fillFormat(c.text(L"cli.progress.install"), {set.driverName, o.port}),
                       [&c, &job, &end](tk::WindowHandle logWindow) {
                           job.mainWindow = ownerWindowOf(logWindow);
                           end = c.runInstallJob(job, nullptr);
                       });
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
    if (auto e = checkModel(o, out, true)) return *e;
    if (auto e = checkNameAndLog(o, out)) return *e;
    std::unique_ptr<NamedLock> lock;
    if (auto e = prepareChange(o, commandLine, out, lock)) return *e;
    c.settings.modelId = c.settings.listModelId = *o.model;
    InstallJobInputs job = c.installJobInputs();
    RemovalOutcome outcome;
    const std::wstring& driver = c.modelDriverSets.at(*o.model).driverName;
    runShowingProgress(out, c.text(L"cli.progress.remove", driver), [&c, &job, &outcome](tk::WindowHandle logWindow) {
        job.mainWindow = ownerWindowOf(logWindow);
        c.readOldDrivers(job);
        outcome = c.removeOldDrivers(job);
    });
    c.printersToDelete.clear();
    c.driversToDelete.clear();
    // Every refusal (a list not read, a delete refused, the spooler left
    // down) fails the removal, a driver in use included: nothing schedules
    // its deletion for the restart.
    if (outcome.failed) return finish(out, exitcode::kFailure);
    return finish(out, outcome.restartNeeded ? exitcode::kRestartNeeded : exitcode::kSuccess);
}

}  // namespace pos::cli

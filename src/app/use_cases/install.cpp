#include "app/use_cases/install.h"

#include "app/app_context.h"
#include "app/owner_window.h"
#include "app/driver_package.h"
#include "app/use_cases/removal.h"
#include "engine/install_steps.h"
#include "sysinfo/protected_print.h"

namespace pos {

Result<ModelDriverSet> driverSetOfModel(const AppContext& app, int modelId) {
    using R = Result<ModelDriverSet>;
    if (!app.catalog.models.count(modelId)) return R::refusal(err::kInvalidParameter, L"cli.error.model");
    const auto set = app.modelDriverSets.find(modelId);
    if (set == app.modelDriverSets.end()) return R::refusal(err::kInvalidParameter, L"cli.error.nodriver");
    return R::success(set->second);
}

Result<InstallPlan> prepareInstall(const AppContext& app, const InstallRequest& request) {
    using R = Result<InstallPlan>;
    const auto set = driverSetOfModel(app, request.modelId);
    if (!set.ok()) return R::refusal(set.error, set.textId);
    Platform& os = app.platform();
    // With protected print mode on the spooler takes no maker's driver (and
    // the generic text driver is not known to be allowed): nothing changes.
    if (IsProtectedPrintModeOn(os.registry, os.system))
        return R::refusal(err::kAccessDisabledByPolicy, L"tip.protectedprintmode");
    const bool filesHere = ArchiveHasDriverFiles(set.value, os.system, app.resources());
    if (!filesHere && !request.genericDriverAccepted) return R::refusal(err::kFileNotFound, L"tip.nomodeldriverfiles");

    InstallPlan plan;
    plan.driverSet = set.value;
    if (!request.printerName.empty()) plan.driverSet->printerName = request.printerName;
    InstallSettings& s = plan.settings;
    s.modelId = s.listModelId = request.modelId;
    s.portName = request.portName;
    s.setDefault = request.setDefault;
    s.deleteOldDriver = request.removeOldDrivers;
    s.driverName = plan.driverSet->driverName;
    s.printerName = plan.driverSet->printerName;
    s.openProperties = request.openProperties;
    s.quiet = request.quiet;
    s.useGenericDriver = !filesHere;
    s.reuseQueueOnPort = request.reuseQueueOnPort;
    return R::success(std::move(plan));
}

InstallJobEnd runInstall(AppContext& app, InstallPlan& plan, tk::WindowHandle logWindow) {
    // A logoff or shutdown waits for the job: cut halfway it would leave the
    // spooler stopped or the printer half made.
    const std::unique_ptr<SessionEndHold> hold = app.platform().session.holdSessionEnd();
    plan.mainWindow = ownerWindowOf(logWindow);
    InstallResult result;
    AppInstallLog log = app.installLog(logWindow);
    // A test build says first that this install cannot succeed, and why
    // (the demo's simulated machine takes its placeholder files, and its log
    // already says what it is); the generic queue needs none of the maker's
    // files, nor their monitor.
    const bool generic = plan.settings.useGenericDriver;
    if (!generic && !app.simulatedMachine &&
        driverPackageContent(app.resources()) != DriverPackageContent::MakerFiles)
        log.append(log.text(L"tip.nodriverfiles") + L"\n", true, false);
    const InstallServices os = app.installServices();
    if (!generic) RegisterPortMonitor(plan, os, app.resources(), log);
    if (plan.settings.deleteOldDriver) {
        // Read on the job's own thread: the lists the page showed may be
        // stale, or empty from a spooler that was stopped then.
        const RemovalOutcome removal = runRemoval(app, plan, logWindow);
        result.restartNeeded = removal.restartNeeded;
        result.removalFailed = removal.failed;
    } else if (!StartServicesLeftStopped(app.removalServices(), log)) {
        // Without a removal of its own the run still mends what a cut one
        // left: services stopped with the spooler and never started again.
        result.removalFailed = true;
    }
    if (generic) plan.settings.driverName = std::wstring(kGenericDriverName);
    LogInstallInfo(plan, os.spooler, log);
    if (generic) {
        InstallGenericQueue(plan, os, log, result);
    } else {
        StageAndRegisterDriver(plan, os, app.resources(), log, result);
        // The plug-and-play way is for a driver the spooler refused; one
        // whose files could not be staged has nothing to offer it.
        if (!result.driverRegistered && !result.stagingFailed) InstallPlugAndPlay(plan, os, app.resources(), log, result);
    }
    return InstallJobEnd{result, plan.settings.printerName, plan.printersToDelete, plan.driversToDelete};
}

}  // namespace pos

#include "app/use_cases/removal.h"

#include "app/app_context.h"
#include "app/owner_window.h"
#include "app/use_cases/install.h"
#include "spooler/inventory.h"
#include "spooler/orphan_packages.h"

namespace pos {

Result<InstallPlan> prepareRemoval(const AppContext& app, const RemovalRequest& request) {
    using R = Result<InstallPlan>;
    const auto set = driverSetOfModel(app, request.modelId);
    if (!set.ok()) return R::refusal(set.error, set.textId);
    InstallPlan plan;
    plan.driverSet = set.value;
    plan.settings.modelId = plan.settings.listModelId = request.modelId;
    plan.settings.driverName = set.value.driverName;
    plan.settings.printerName = set.value.printerName;
    return R::success(std::move(plan));
}

RemovalOutcome runRemoval(AppContext& app, InstallPlan& plan, tk::WindowHandle logWindow) {
    Platform& os = app.platform();
    plan.mainWindow = ownerWindowOf(logWindow);
    // The lists afresh, the spooler started once when it answers nothing; a
    // read that failed is told by the removal.
    std::vector<InventoryEntry> printers;
    const Win32Error listError =
        readInstalledLists({os.spooler, os.system, os.serviceControl, os.clock}, plan.installedDrivers, printers);
    const std::wstring name = plan.driverSet ? plan.driverSet->driverName : std::wstring();
    SelectOldDrivers(name, plan.installedDrivers, printers, plan.driversToDelete, plan.printersToDelete);
    return removeChosenOldDrivers(app, plan, logWindow, listError);
}

RemovalOutcome removeChosenOldDrivers(AppContext& app, InstallPlan& plan, tk::WindowHandle logWindow,
                                      Win32Error listError) {
    Platform& os = app.platform();
    // A logoff or shutdown waits for the removal (it stops the spooler).
    const std::unique_ptr<SessionEndHold> hold = os.session.holdSessionEnd();
    const WizardView& view = app.view();
    view.show(logWindow, WizardPart::RemovalAnimation, true);
    view.show(logWindow, WizardPart::FinishedRow, true);
    view.show(logWindow, WizardPart::PrinterButtons, false);
    view.show(logWindow, WizardPart::RunningRow, false);
    AppInstallLog log = app.installLog(logWindow);
    RemovalOutcome outcome = RemoveOldDrivers(app.removalServices(), plan.printersToDelete, plan.driversToDelete,
                                              plan.installedDrivers, log, listError);
    // A package whose driver an earlier, cut run deleted is in no list:
    // the store is searched for the model's own, once the lists were read.
    if (plan.driverSet && listError == err::kSuccess) {
        const RemovalOutcome orphans = RemoveOrphanDriverPackages({os.spooler, os.system, os.fileSystem},
                                                                  plan.driverSet->infName, plan.installedDrivers, log);
        outcome.failed = outcome.failed || orphans.failed;
        outcome.restartNeeded = outcome.restartNeeded || orphans.restartNeeded;
    }
    plan.printersToDelete.clear();
    plan.driversToDelete.clear();
    view.show(logWindow, WizardPart::RemovalAnimation, false);
    return outcome;
}

}  // namespace pos

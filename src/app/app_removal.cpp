// Removal of the chosen model's old printers and drivers as operations of the
// application context: the selection on the context's lists, and the
// removal with the progress page's animation around it.
#include "app/app_context.h"
#include "app/owner_window.h"
#include "spooler/inventory.h"
#include "spooler/orphan_packages.h"
#include "spooler/removal.h"

namespace pos {

void AppContext::selectOldDriversForRemoval() {
    const auto set = modelDriverSets.find(settings.modelId);
    const std::wstring name = set != modelDriverSets.end() ? set->second.driverName : std::wstring();
    SelectOldDrivers(name, installedDrivers, installedPrinters, driversToDelete, printersToDelete);
}

void AppContext::readOldDrivers(InstallJobInputs& job) const {
    Platform& os = platform();
    std::vector<InventoryEntry> printers;
    job.inventoryError =
        readInstalledLists({os.spooler, os.system, os.serviceControl, os.clock}, job.installedDrivers, printers);
    const std::wstring name = job.driverSet ? job.driverSet->driverName : std::wstring();
    SelectOldDrivers(name, job.installedDrivers, printers, job.driversToDelete, job.printersToDelete);
}

RemovalOutcome AppContext::removeOldDrivers() {
    InstallJobInputs job = installJobInputs();
    const RemovalOutcome outcome = removeOldDrivers(job);
    printersToDelete.clear();
    driversToDelete.clear();
    return outcome;
}

RemovalServices AppContext::removalServices() const {
    Platform& os = platform();
    return RemovalServices{os.spooler, os.system, os.serviceControl, os.clock, os.registry};
}

RemovalOutcome AppContext::removeOldDrivers(InstallJobInputs& job) {
    // A logoff or shutdown waits for the removal (it stops the spooler).
    const std::unique_ptr<SessionEndHold> hold = platform().session.holdSessionEnd();
    const auto show = [&](WizardPart part, bool on) { view().show(windowOf(job.mainWindow), part, on); };
    show(WizardPart::RemovalAnimation, true);
    show(WizardPart::FinishedRow, true);
    show(WizardPart::PrinterButtons, false);
    show(WizardPart::RunningRow, false);
    AppInstallLog log = installLog(windowOf(job.mainWindow));
    RemovalOutcome outcome =
        RemoveOldDrivers(removalServices(), job.printersToDelete, job.driversToDelete, job.installedDrivers, log,
                         job.inventoryError);
    // A package whose driver an earlier, cut run deleted is in no list:
    // the store is searched for the model's own, once the lists were read.
    if (job.driverSet && job.inventoryError == err::kSuccess) {
        Platform& os = platform();
        const RemovalOutcome orphans =
            RemoveOrphanDriverPackages({os.spooler, os.system, os.fileSystem}, job.driverSet->infName,
                                       job.installedDrivers, log);
        outcome.failed = outcome.failed || orphans.failed;
        outcome.restartNeeded = outcome.restartNeeded || orphans.restartNeeded;
    }
    job.printersToDelete.clear();
    job.driversToDelete.clear();
    show(WizardPart::RemovalAnimation, false);
    return outcome;
}

}  // namespace pos

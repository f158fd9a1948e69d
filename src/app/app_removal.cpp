// Removal of the chosen model's old printers and drivers as operations of the
// application context: the selection on the context's lists, and the
// removal with the progress page's animation around it.
#include "app/app_context.h"
#include "app/window_messages.h"
#include "spooler/removal.h"

namespace pos {

void AppContext::selectOldDriversForRemoval() {
    const auto set = modelDriverSets.find(settings.modelId);
    const std::wstring name = set != modelDriverSets.end() ? set->second.driverName : std::wstring();
    SelectOldDrivers(name, installedDrivers, installedPrinters, driversToDelete, printersToDelete);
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
    return RemovalServices{os.spooler, os.system, os.serviceControl, os.clock};
}

RemovalOutcome AppContext::removeOldDrivers(InstallJobInputs& job) {
    auto send = [&](std::uint32_t message, std::uintptr_t wParam) { tk::sendMessage(job.mainWindow, message, wParam, 0); };
    send(msg::kRemovalAnimation, 1);
    send(msg::kFinishedRow, 1);
    send(msg::kPrinterButtons, 0);
    send(msg::kRunningRow, 0);
    AppInstallLog log = installLog(job.mainWindow);
    const RemovalOutcome outcome =
        RemoveOldDrivers(removalServices(), job.printersToDelete, job.driversToDelete, job.installedDrivers, log);
    job.printersToDelete.clear();
    job.driversToDelete.clear();
    send(msg::kRemovalAnimation, 0);
    return outcome;
}

}  // namespace pos

// The wizard's state as its pages change it: the lists read when the
// settings page is reset, the way back from the finished page, and the
// model and port the user chooses.
#include "app/app_context.h"
#include "spooler/inventory.h"
#include "spooler/spooler_service.h"
#include "sysinfo/system_facts.h"

namespace pos {

AppContext::SystemLabels AppContext::systemLabels() const {
    Platform& p = platform();
    const WindowsVersionInfo version = ReadWindowsVersion(p.registry, p.system);
    return SystemLabels{ReadProcessorName(p.registry), ReadArchitectureName(p.system), VersionLabelText(version),
                        version.buildText};
}

std::unique_ptr<SpoolerStatusWatch> AppContext::watchSpooler() const {
    auto watch = std::make_unique<SpoolerStatusWatch>(platform().serviceControl);
    (void)watch->start();
    return watch;
}

void AppContext::refreshInstalledPrinters() { listInstalledPrinters(platform().spooler, platform().system, installedPrinters); }

bool AppContext::prepareNextInstall(bool keepChoices) {
    if (installJobRunning()) return false;
    if (keepChoices) {
        // The model's own printer name again: the next install makes it
        // unique anew instead of numbering the last install's name.
        chooseModel(settings.modelId);
    } else {
        settings = InstallSettings{};
    }
    printersToDelete.clear();
    driversToDelete.clear();
    appendInstallLog(L"", false, true);
    return true;
}

void AppContext::chooseModel(int modelId) {
    settings.modelId = modelId;
    settings.listModelId = modelId;
    // An id without a driver set gets an empty one: both names become empty.
    const ModelDriverSet& set = modelDriverSets[modelId];
    settings.driverName = set.driverName;
    settings.printerName = set.printerName;
}

void AppContext::selectPort(int row, std::wstring_view shownName) {
    if (row >= 0 && static_cast<std::size_t>(row) < ports.size())
        settings.portName = ports[static_cast<std::size_t>(row)].name;
    else
        settings.portName = std::wstring(shownName);
}

}  // namespace pos

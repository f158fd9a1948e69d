// The install job's small steps: the port monitor and the summary.
#include "app/app_context.h"
#include "base/text.h"
#include "engine/archive_copy.h"
#include "engine/outside_programs.h"
#include "spooler/inventory.h"

namespace pos {

void AppContext::registerPortMonitor() {
    const auto it = modelDriverSets.find(settings.modelId);
    if (it == modelDriverSets.end()) return;
    const ModelDriverSet& set = it->second;
    if (set.driverName.empty()) return;
    std::wstring dll;
    if (platform().system.nativeProcessorArchitecture() == arch::kAmd64) {
        // pathTemplate is "driver\c15\%s\%s": the folder, then the file.
        dll = fillCommand(set.pathTemplate, {L"AMD64", set.monitorDll});
    }
    (void)copyArchiveFileToSystemDir(resources(), platform().fileSystem, dll);
    (void)platform().spooler.deleteMonitor(L"", set.monitorName);
    (void)platform().spooler.addMonitor(MonitorInfo2{set.monitorName, L"", set.monitorDll});
}

void AppContext::logInstallInfo() {
    const auto it = modelDriverSets.find(settings.modelId);
    if (it == modelDriverSets.end()) return;
    const ModelDriverSet& set = it->second;
    std::wstring name = set.printerName;
    for (int n = 1; printerExists(platform(), name); ++n) name = set.printerName + L" (" + decimal(n) + L")";
    settings.printerName = name;
    driversToDelete.clear();
    driversToDelete.emplace(set.driverName, set.driverName);
    const std::wstring text = this->text(L"tip.driverinstallinfo") + L"\n" +
                              this->text(L"tip.drivernameis", settings.driverName) + L"\n" +
                              this->text(L"tip.printernameis", settings.printerName) + L"\n" +
                              this->text(L"tip.printerportis", settings.portName) + L"\n" +
                              this->text(L"tip.printerdefaultis",
                                         this->text(settings.setDefault == 1 ? L"tip.yes" : L"tip.no")) +
                              L"\r\n";
    appendInstallLog(text, false, false);
}

}  // namespace pos

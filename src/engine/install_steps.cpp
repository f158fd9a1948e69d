// The install job's small steps: the port monitor and the summary.
#include "engine/install_steps.h"

#include "base/text.h"
#include "engine/archive_copy.h"
#include "engine/outside_programs.h"
#include "spooler/inventory.h"

namespace pos {

void RegisterPortMonitor(const InstallJobInputs& job, Platform& p, const tk::ResourceManager& resources) {
    if (!job.driverSet) return;
    const ModelDriverSet& set = *job.driverSet;
    if (set.driverName.empty()) return;
    std::wstring dll;
    if (p.system.nativeProcessorArchitecture() == arch::kAmd64) {
        // pathTemplate is "driver\c15\%s\%s": the folder, then the file.
        dll = fillCommand(set.pathTemplate, {L"AMD64", set.monitorDll});
    }
    (void)copyArchiveFileToSystemDir(resources, p.fileSystem, dll);
    (void)p.spooler.deleteMonitor(L"", set.monitorName);
    (void)p.spooler.addMonitor(MonitorInfo2{set.monitorName, L"", set.monitorDll});
}

void LogInstallInfo(InstallJobInputs& job, Platform& p, InstallLog& log) {
    if (!job.driverSet) return;
    const ModelDriverSet& set = *job.driverSet;
    std::wstring name = set.printerName;
    for (int n = 1; printerExists(p, name); ++n) name = set.printerName + L" (" + decimal(n) + L")";
    job.settings.printerName = name;
    job.driversToDelete.clear();
    job.driversToDelete.emplace(set.driverName, set.driverName);
    const std::wstring text = log.text(L"tip.driverinstallinfo") + L"\n" +
                              log.text(L"tip.drivernameis", job.settings.driverName) + L"\n" +
                              log.text(L"tip.printernameis", job.settings.printerName) + L"\n" +
                              log.text(L"tip.printerportis", job.settings.portName) + L"\n" +
                              log.text(L"tip.printerdefaultis",
                                         log.text(job.settings.setDefault == 1 ? L"tip.yes" : L"tip.no")) +
                              L"\r\n";
    log.append(text, false, false);
}

}  // namespace pos

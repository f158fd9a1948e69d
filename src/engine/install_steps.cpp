// The install job's small steps: the port monitor and the summary.
#include "engine/install_steps.h"

#include "base/text.h"
#include "engine/archive_copy.h"
#include "engine/outside_programs.h"
#include "spooler/inventory.h"

namespace pos {

void RegisterPortMonitor(const InstallJobInputs& job, const InstallServices& p, const tk::ResourceManager& resources,
                         InstallLog& log) {
    if (!job.driverSet) return;
    const ModelDriverSet& set = *job.driverSet;
    // A model without a monitor of its own has nothing to register.
    if (set.driverName.empty() || set.monitorName.empty() || set.monitorDll.empty()) return;
    // Only a 64-bit system gets the monitor DLL from the program; a 32-bit
    // one takes it from the driver's own files.
    if (p.system.nativeProcessorArchitecture() == arch::kAmd64) {
        // pathTemplate is "driver\c15\%s\%s": the folder, then the file.
        const std::wstring dll = fillCommand(set.pathTemplate, {L"AMD64", set.monitorDll});
        if (const Win32Error e = copyArchiveFileToSystemDir(resources, p.fileSystem, dll))
            log.append(log.text(L"tip.monitorcopyfail", log.errorText(e)) + L"( " + set.monitorDll + L" )", true, false);
    }
    // No monitor of that name yet is the usual first install, not a failure.
    const Win32Error deleted = p.spooler.deleteMonitor(L"", set.monitorName);
    if (deleted != err::kSuccess && deleted != spool::kUnknownPrintMonitor)
        log.append(log.text(L"tip.monitordeletefail", log.errorText(deleted)) + L"( " + set.monitorName + L" )", true,
                   false);
    if (const Win32Error e = p.spooler.addMonitor(MonitorInfo2{set.monitorName, L"", set.monitorDll}))
        log.append(log.text(L"tip.monitoraddfail", log.errorText(e)) + L"( " + set.monitorName + L" )", true, false);
}

void LogInstallInfo(InstallJobInputs& job, Spooler& spooler, InstallLog& log) {
    if (!job.driverSet) return;
    const ModelDriverSet& set = *job.driverSet;
    std::wstring name = set.printerName;
    for (int n = 1; printerExists(spooler, name); ++n) name = set.printerName + L" (" + decimal(n) + L")";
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

// The install job's small steps: the port monitor and the summary.
#include "engine/install_steps.h"

#include <algorithm>

#include "base/text.h"
#include "engine/archive_copy.h"
#include "engine/outside_programs.h"
#include "spooler/driver_environment.h"
#include "spooler/inventory.h"

namespace pos {

void RegisterPortMonitor(const InstallPlan& job, const InstallServices& p, const tk::ResourceManager& resources,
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
    // Both calls name the native environment: without one the spooler takes
    // this 32-bit caller's, "Windows NT x86", and a 64-bit system refuses
    // it ("AddMonitor function", "DeleteMonitor function").
    const std::wstring environment = nativeDriverEnvironment(p.system);
    // No monitor of that name yet is the usual first install, not a failure.
    const Win32Error deleted = p.spooler.deleteMonitor(environment, set.monitorName);
    if (deleted != err::kSuccess && deleted != spool::kUnknownPrintMonitor)
        log.append(log.text(L"tip.monitordeletefail", log.errorText(deleted)) + L"( " + set.monitorName + L" )", true,
                   false);
    if (const Win32Error e = p.spooler.addMonitor(MonitorInfo2{set.monitorName, environment, set.monitorDll}))
        log.append(log.text(L"tip.monitoraddfail", log.errorText(e)) + L"( " + set.monitorName + L" )", true, false);
}

namespace {

// "X" or "X (n)": a name the install gives a queue of the model named X.
bool namedAfter(const std::wstring& name, const std::wstring& base) {
    if (name == base) return true;
    if (name.size() < base.size() + 4 || name.compare(0, base.size(), base) != 0) return false;
    const std::wstring rest = name.substr(base.size());
    if (rest.compare(0, 2, L" (") != 0 || rest.back() != L')') return false;
    const std::wstring number = rest.substr(2, rest.size() - 3);
    return !number.empty() && number[0] != L'0' &&
           std::all_of(number.begin(), number.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// A queue named after the model's printer that already prints through the
// model's driver on the job's port; empty when there is none (or the list
// cannot be read: a new queue is made, as before).
std::wstring queueToReuse(const InstallPlan& job, Spooler& spooler) {
    const ModelDriverSet& set = *job.driverSet;
    // The driver the queue gets: the model's, or the generic one.
    const std::wstring& driver = job.settings.driverName.empty() ? set.driverName : job.settings.driverName;
    const auto printers = spooler.enumPrinters(spool::kEnumLocal);
    if (!printers.ok()) return {};
    for (const auto& p : printers.value)
        if (p.portName == job.settings.portName && equalsNoCase(p.driverName, driver) &&
            namedAfter(p.printerName, set.printerName))
            return p.printerName;
    return {};
}

}  // namespace

void LogInstallInfo(InstallPlan& job, Spooler& spooler, InstallLog& log) {
    if (!job.driverSet) return;
    const ModelDriverSet& set = *job.driverSet;
    std::wstring name = job.settings.reuseQueueOnPort ? queueToReuse(job, spooler) : std::wstring();
    if (!name.empty()) {
        log.append(log.text(L"tip.reusequeue", name), false, false);
    } else {
        name = set.printerName;
        for (int n = 1; printerExists(spooler, name); ++n) name = set.printerName + L" (" + decimal(n) + L")";
    }
    job.settings.printerName = name;
    job.driversToDelete.clear();
    job.driversToDelete.insert(set.driverName);
    const std::wstring text = log.text(L"tip.driverinstallinfo") + L"\n" +
                              log.text(L"tip.drivernameis", job.settings.driverName) + L"\n" +
                              log.text(L"tip.printernameis", job.settings.printerName) + L"\n" +
                              log.text(L"tip.printerportis", job.settings.portName) + L"\n" +
                              log.text(L"tip.printerdefaultis",
                                         log.text(job.settings.setDefault ? L"tip.yes" : L"tip.no")) +
                              L"\r\n";
    log.append(text, false, false);
}

}  // namespace pos

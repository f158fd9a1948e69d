#include "spooler/removal.h"

#include <algorithm>

#include "base/text.h"
#include "spooler/spooler_trace.h"
#include "spooler/driver_environment.h"
#include "spooler/services_to_restart.h"
#include "spooler/spooler_service.h"
#include "sysinfo/system_facts.h"

namespace pos {
namespace {

constexpr std::uint32_t kPauseAfterItem = 200;
constexpr std::uint32_t kPauseBeforeStart = 500;

bool containsNoCase(std::wstring_view text, const std::wstring& lowerNeedle) {
    return toLowerAscii(text).find(lowerNeedle) != std::wstring::npos;
}

}  // namespace

bool isPrinterConnection(std::wstring_view printerName) {
    return printerName.size() > 2 && printerName[0] == L'\\' && printerName[1] == L'\\';
}

void SelectOldDrivers(const std::wstring& name, const std::vector<InventoryEntry>& installedDrivers,
                      const std::vector<InventoryEntry>& installedPrinters,
                      std::set<std::wstring>& driversToDelete, std::list<std::wstring>& printersToDelete) {
    driversToDelete.clear();
    // The selection is for this job alone: names left from a job that did
    // not remove would otherwise be deleted twice by the next one.
    printersToDelete.clear();
    // An empty name would be contained in every name and select everything.
    if (name.empty()) return;
    const std::wstring lowerName = toLowerAscii(name);
    for (const auto& driver : installedDrivers)
        if (containsNoCase(driver.driverName, lowerName)) driversToDelete.insert(name);
    for (const auto& printer : installedPrinters)
        for (const auto& driver : driversToDelete)
            if (containsNoCase(printer.driverName, toLowerAscii(driver)))
                printersToDelete.push_back(printer.printerName);
}

namespace {

// Starts `toStart` (services stopped with the spooler); each that cannot
// start is told in red with its reason and stays kept for the next run,
// each of `leftStopped` (an earlier, cut run's) that started is told. True
// when every one started.
bool startStoppedServices(const RemovalServices& os, InstallLog& log, const std::vector<std::wstring>& toStart,
                          const std::vector<std::wstring>& leftStopped) {
    if (toStart.empty()) return true;
    // The services stopped with the spooler run again; one that cannot
    // while the spooler is down is told with its reason and stays kept.
    const auto failures = startServices(os.serviceControl, os.clock, toStart);
    std::vector<std::wstring> stillStopped;
    for (const auto& failure : failures) {
        log.append(log.text(L"tip.startservicefail", failure.serviceName), true, false);
        log.append(log.text(L"tip.failreason", log.errorText(failure.error)), true, false);
        stillStopped.push_back(failure.serviceName);
    }
    for (const auto& name : leftStopped) {
        bool failed = false;
        for (const auto& f : failures) failed = failed || equalsNoCase(f.serviceName, name);
        if (!failed) log.append(log.text(L"tip.startleftservice", name), false, false);
    }
    if (const Win32Error e = keepServicesToRestart(os.registry, stillStopped))
        traceLine("keeping the services to restart failed (%d)\n", e);
    return failures.empty();
}

}  // namespace

bool StartServicesLeftStopped(const RemovalServices& os, InstallLog& log) {
    const std::vector<std::wstring> leftStopped = readServicesToRestart(os.registry);
    return startStoppedServices(os, log, leftStopped, leftStopped);
}

RemovalOutcome RemoveOldDrivers(const RemovalServices& os, const std::list<std::wstring>& printersToDelete,
                                const std::set<std::wstring>& driversToDelete,
                                const std::vector<InventoryEntry>& installedDrivers, InstallLog& log,
                                Win32Error listError) {
    RemovalOutcome outcome;
    auto logFailure = [&](std::wstring_view name, Win32Error code) {
        log.append(log.text(L"tip.deletefail", name), true, false);
        log.append(log.text(L"tip.failreason", log.errorText(code)), true, false);
        outcome.failed = true;
        if (code == spool::kPrinterDriverInUse || code == spool::kPrinterDriverPackageInUse)
            outcome.restartNeeded = true;
    };

    if (listError != err::kSuccess) {
        log.append(log.text(L"tip.readinventoryfail"), true, false);
        log.append(log.text(L"tip.failreason", log.errorText(listError)), true, false);
        outcome.failed = true;
    }

    const bool vista = IsVistaOrLater(os.system);
    // Driver calls name the environment: a 32-bit process on a 64-bit system
    // would otherwise delete in "Windows NT x86" alone.
    const std::wstring native = nativeDriverEnvironment(os.system);

    if (!printersToDelete.empty()) {
        std::wstring listing = log.text(L"gb.title.wantdeleteprinter") + L"\r\n";
        for (const auto& p : printersToDelete) listing += p + L"\r\n";
        log.append(listing, false, false);
    }
    if (!driversToDelete.empty()) {
        std::wstring listing = log.text(L"gb.title.wantdeletedriver") + L"\r\n";
        for (const auto& name : driversToDelete) listing += name + L"\r\n";
        log.append(listing, false, false);
    }

    // Names to delete that are installed under exactly that name, with one
    // record per environment in list order; a later record of the same name
    // and environment replaces an earlier one.
    std::map<std::wstring, std::vector<InventoryEntry>> removal;
    for (const auto& name : driversToDelete) {
        for (const auto& record : installedDrivers) {
            if (record.driverName != name) continue;
            auto& records = removal[name];
            auto same = std::find_if(records.begin(), records.end(),
                                     [&](const InventoryEntry& r) { return r.environment == record.environment; });
            if (same != records.end()) *same = record;
            else records.push_back(record);
        }
    }

    for (const auto& printerName : printersToDelete) {
        log.append(log.text(L"tip.startdeleteprinter", printerName), false, false);
        Win32Error code = err::kSuccess;
        if (isPrinterConnection(printerName)) {
            // "DeletePrinter function" deletes the printer object itself:
            // through a connection, the shared queue on its server. Only
            // the connection is this machine's to remove.
            code = os.spooler.deletePrinterConnection(printerName);
        } else {
            std::unique_ptr<PrinterHandle> printer;
            code = os.spooler.openPrinter(printerName, spool::kPrinterAllAccess, printer);
            if (code == err::kSuccess) {
                code = printer->deletePrinter();
                printer.reset();  // ClosePrinter
            }
        }
        if (code == err::kSuccess)
            log.append(log.text(L"tip.deletesuccess", printerName), false, false);
        else
            logFailure(printerName, code);
        os.clock.sleep(kPauseAfterItem);
    }

    // Services that an earlier run stopped with the spooler and was cut
    // before it started them again; they are started with this run's own.
    const std::vector<std::wstring> leftStopped = readServicesToRestart(os.registry);
    std::vector<std::wstring> toStart = leftStopped;
    if (!removal.empty()) {
        log.append(log.text(L"tip.tryrestartprintservice"), false, false);
        SpoolerStop stop;
        // The dependents about to stop are kept before the first stop goes
        // out, so that a cut from here on leaves them for the next run.
        const auto keep = [&](const std::vector<std::wstring>& running) {
            if (const Win32Error e = keepServicesToRestart(os.registry, mergedServiceNames(leftStopped, running)))
                traceLine("keeping the services to restart failed (%d)\n", e);
        };
        const auto stopResult = stopSpooler(os.serviceControl, os.clock, &stop, keep);
        const bool stopped = stopResult.ok() && stopResult.value;
        if (!stopped) log.append(log.text(L"tip.stopprintservicefail"), false, false);
        // A stop that went out but was not seen to end (a failed query, the
        // 30 s limit) still takes the spooler down: start it again rather
        // than leave the system without one.
        if (stopped || stop.stopSent) {
            os.clock.sleep(kPauseBeforeStart);
            const auto start = startSpooler(os.serviceControl, os.clock);
            const bool started = start.ok() && start.value == SpoolerStart::Running;
            if (started) {
                log.append(log.text(L"tip.startprintserviceok"), false, false);
            } else {
                log.append(log.text(L"tip.startprintservicefail"), true, false);
                outcome.failed = true;
            }
        }
        toStart = mergedServiceNames(stop.stoppedDependents, leftStopped);
    }
    if (!startStoppedServices(os, log, toStart, leftStopped)) outcome.failed = true;

    for (const auto& [name, records] : removal) {
        for (const auto& record : records) {
            // A record read without an environment (the spooler's default)
            // is deleted in the native one, as before.
            const std::wstring environment = record.environment.empty() ? native : record.environment;
            const std::wstring shown = environment == native ? name : name + L" (" + environment + L")";
            log.append(log.text(L"tip.startdeletedriver", shown), false, false);
            const Win32Error code = os.spooler.deletePrinterDriver(environment, name);
            if (code != err::kSuccess) {
                logFailure(shown, code);
            } else {
                log.append(log.text(L"tip.deletesuccess", shown), false, false);
                if (vista && !record.infPath.empty()) {
                    log.append(log.text(L"tip.startdeletepack", shown), false, false);
                    // A missing package function (as under Wine) is reported as
                    // the failure it is (127), not as a removed package.
                    const Win32Error packageCode = os.spooler.deletePrinterDriverPackage(record.infPath, environment);
                    if (packageCode == err::kSuccess)
                        log.append(log.text(L"tip.deletesuccess", shown), false, false);
                    else
                        logFailure(shown, packageCode);
                }
            }
            os.clock.sleep(kPauseAfterItem);
        }
    }

    log.append(L"", false, false);
    return outcome;
}

}  // namespace pos

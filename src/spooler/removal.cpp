// Removal of the old printers, drivers and driver packages of the chosen
// model, on the install worker. Every step is a line of the install log;
// a failure is logged in red with the system's reason and the run goes on.
// The spooler is restarted before drivers are deleted, so that it lets go
// of their files.
#include <map>

#include "app/app_context.h"
#include "app/system_error_text.h"
#include "app/window_messages.h"
#include "spooler/driver_environment.h"
#include "spooler/spooler_service.h"
#include "sysinfo/system_facts.h"

namespace pos {
namespace {

constexpr std::uint32_t kPauseAfterItem = 200;
constexpr std::uint32_t kPauseBeforeStart = 500;

}  // namespace

void AppContext::removeOldDrivers() {
    Platform& os = platform();
    auto send = [this](std::uint32_t message, std::uintptr_t wParam) { tk::sendMessage(mainWindow, message, wParam, 0); };
    auto logFailure = [&](std::wstring_view name, Win32Error code) {
        appendInstallLog(text(L"tip.deletefail", name), true, false);
        appendInstallLog(text(L"tip.failreason", systemErrorText(os, languageId, code)), true, false);
    };

    send(msg::kRemovalAnimation, 1);
    send(msg::kFinishedRow, 1);
    send(msg::kPrinterButtons, 0);
    send(msg::kRunningRow, 0);

    const bool vista = IsVistaOrLater(os);
    // Driver calls name the native environment: a 32-bit process on a
    // 64-bit system would otherwise delete in "Windows NT x86".
    const std::wstring environment = nativeDriverEnvironment(os);

    if (!printersToDelete.empty()) {
        std::wstring listing = text(L"gb.title.wantdeleteprinter") + L"\r\n";
        for (const auto& p : printersToDelete) listing += p + L"\r\n";
        appendInstallLog(listing, false, false);
    }
    if (!driversToDelete.empty()) {
        std::wstring listing = text(L"gb.title.wantdeletedriver") + L"\r\n";
        for (const auto& [key, name] : driversToDelete) listing += name + L"\r\n";
        appendInstallLog(listing, false, false);
    }

    // Names to delete that are installed under exactly that name; a later
    // record of the same name replaces an earlier one.
    std::map<std::wstring, InventoryEntry> removal;
    for (const auto& [key, name] : driversToDelete)
        for (const auto& record : installedDrivers)
            if (record.driverName == name) removal[name] = record;

    for (const auto& printerName : printersToDelete) {
        appendInstallLog(text(L"tip.startdeleteprinter", printerName), false, false);
        std::unique_ptr<PrinterHandle> printer;
        Win32Error code = os.spooler.openPrinter(printerName, spool::kPrinterAllAccess, printer);
        if (code == err::kSuccess) {
            code = printer->deletePrinter();
            printer.reset();  // ClosePrinter
        }
        if (code == err::kSuccess)
            appendInstallLog(text(L"tip.deletesuccess", printerName), false, false);
        else
            logFailure(printerName, code);
        os.clock.sleep(kPauseAfterItem);
    }

    if (!removal.empty()) {
        appendInstallLog(text(L"tip.tryrestartprintservice"), false, false);
        if (stopSpooler(os) == 1) {
            os.clock.sleep(kPauseBeforeStart);
            const bool started = startSpooler(os) == 1;
            appendInstallLog(text(started ? L"tip.startprintserviceok" : L"tip.startprintservicefail"), false, false);
        } else {
            appendInstallLog(text(L"tip.stopprintservicefail"), false, false);
        }
    }

    for (const auto& [name, record] : removal) {
        appendInstallLog(text(L"tip.startdeletedriver", name), false, false);
        const Win32Error code = os.spooler.deletePrinterDriver(environment, name);
        if (code != err::kSuccess) {
            logFailure(name, code);
        } else {
            appendInstallLog(text(L"tip.deletesuccess", name), false, false);
            if (vista && !record.infPath.empty()) {
                appendInstallLog(text(L"tip.startdeletepack", name), false, false);
                // A missing package function (as under Wine) is reported as
                // the failure it is (127), not as a removed package.
                const Win32Error packageCode = os.spooler.deletePrinterDriverPackage(record.infPath, environment);
                if (packageCode == err::kSuccess)
                    appendInstallLog(text(L"tip.deletesuccess", name), false, false);
                else
                    logFailure(name, packageCode);
            }
        }
        os.clock.sleep(kPauseAfterItem);
    }

    appendInstallLog(L"", false, false);
    printersToDelete.clear();
    driversToDelete.clear();
    send(msg::kRemovalAnimation, 0);
}

}  // namespace pos

// Staging the model's driver files into the spooler's driver directory,
// registering the driver and creating (or re-pointing) the printer.
//
// The driver goes to the environment of the machine's own processor: its
// driver directory receives the native DLLs and the driver is registered
// for it, so a 32-bit installer on 64-bit Windows produces a 64-bit driver
// that a queue can use.
#include "app/app_context.h"
#include "app/system_error_text.h"
#include "engine/archive_copy.h"
#include "engine/printer_records.h"
#include "output/print_ui.h"
#include "spooler/driver_environment.h"
#include "spooler/inventory.h"

namespace pos {

void AppContext::stageAndRegisterDriver(InstallResult& result) {
    const auto it = modelDriverSets.find(settings.modelId);
    if (it == modelDriverSets.end()) return;
    const ModelDriverSet set = it->second;
    Platform& p = platform();
    const auto errorText = [&](Win32Error e) { return systemErrorText(p, languageId, e); };

    const auto directory = getDriverDirectory(p);
    if (!directory.ok() || directory.value.empty()) {
        appendInstallLog(text(L"tip.readdriverdirfail", errorText(directory.error)), true, false);
        return;
    }
    appendInstallLog(text(L"tip.startcopyfile"), false, false);

    std::vector<std::wstring> dependentFiles;
    std::vector<std::uint8_t> scratch;
    const auto stage = [&](const std::vector<std::wstring>& paths) {
        for (const auto& path : paths) {
            const Win32Error e = copyArchiveFile(resources(), p.fileSystem, path, directory.value, dependentFiles, scratch);
            if (e != err::kSuccess)
                appendInstallLog(text(L"tip.copyfilefail", errorText(e)) + L"( " + fileNameOfPath(path) + L" )", true,
                                 false);
        }
    };
    stage(set.preCopyFiles);
    stage(set.packageFiles);
    stage(set.postCopyFiles);
    stage(architectureFiles(set, p.system.nativeProcessorArchitecture()));
    scratch = {};
    appendInstallLog(text(L"tip.copyfilesuccess"), false, false);

    appendInstallLog(text(L"tip.startinstalldriver") + L"(" + set.driverName + L")", false, false);
    const DriverInfo6 driver = modelDriverInfo(set, std::move(dependentFiles), nativeDriverEnvironment(p));
    if (const Win32Error e = p.spooler.addPrinterDriver(driver, spool::kApdCopyAllFiles)) {
        appendInstallLog(text(L"tip.installdriverfail", errorText(e)), true, false);
        return;
    }
    appendInstallLog(text(L"tip.installdriversuccess"), false, false);
    result.driverRegistered = true;

    appendInstallLog(text(L"tip.startinstallprinter") + L"(" + settings.printerName + L")", false, false);
    if (printerExists(p, settings.printerName)) {
        setPrinterPort(p, settings.printerName, settings.portName);
        appendInstallLog(text(L"tip.installprintersuccess"), false, false);
        OpenPrinterProperties(p, settings.printerName, mainWindow);
        return;
    }
    if (const Win32Error e = p.spooler.addPrinter(newPrinterInfo(settings.printerName, settings.portName, set.driverName))) {
        appendInstallLog(text(L"tip.installprinterfail", errorText(e)), true, false);
        return;
    }
    appendInstallLog(text(L"tip.installprintersuccess"), false, false);
    if (settings.setDefault == 1) (void)p.spooler.setDefaultPrinter(settings.printerName);
    OpenPrinterProperties(p, settings.printerName, mainWindow);
    result.printerCreated = true;
}

}  // namespace pos

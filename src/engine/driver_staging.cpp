// Staging the model's driver files into the spooler's driver directory,
// registering the driver and creating (or re-pointing) the printer.
//
// The driver goes to the environment of the machine's own processor: its
// driver directory receives the native DLLs and the driver is registered
// for it, so a 32-bit installer on 64-bit Windows produces a 64-bit driver
// that a queue can use.
#include "engine/install_steps.h"

#include "base/text.h"
#include "engine/archive_copy.h"
#include "engine/printer_records.h"
#include "output/print_ui.h"
#include "spooler/driver_environment.h"
#include "spooler/inventory.h"

namespace pos {

void StageAndRegisterDriver(InstallPlan& job, const InstallServices& p, const tk::ResourceManager& resources,
                            InstallLog& log, InstallResult& result) {
    if (!job.driverSet) return;
    const ModelDriverSet& set = *job.driverSet;

    const auto directory = getDriverDirectory(p.spooler, p.system);
    if (!directory.ok() || directory.value.empty()) {
        log.append(log.text(L"tip.readdriverdirfail", log.errorText(directory.error)), true, false);
        return;
    }
    log.append(log.text(L"tip.startcopyfile"), false, false);
    // The driver directory is held open, checked to be the one the spooler
    // named, and every file is made and renamed into place through it.
    std::wstring folderPath = directory.value;
    while (folderPath.size() > 3 && folderPath.back() == L'\\') folderPath.pop_back();
    std::unique_ptr<OpenFolder> folder;
    const Win32Error opened = p.fileSystem.openFolder(folderPath, folder);

    std::vector<std::wstring> dependentFiles;
    std::vector<std::uint8_t> scratch;
    bool copyFailed = false;
    const auto stage = [&](const std::vector<std::wstring>& paths) {
        for (const auto& path : paths) {
            Win32Error e = opened;
            if (folder) e = copyArchiveFile(resources, *folder, path, dependentFiles, scratch);
            else dependentFiles.push_back(fileNameOfPath(path));
            if (e != err::kSuccess) {
                copyFailed = true;
                log.append(log.text(L"tip.copyfilefail", log.errorText(e)) + L"( " + fileNameOfPath(path) + L" )", true,
                                 false);
            }
        }
    };
    stage(set.preCopyFiles);
    stage(set.packageFiles);
    stage(set.postCopyFiles);
    stage(architectureFiles(set, p.system.nativeProcessorArchitecture()));
    scratch = {};
    // A driver registered without one of its files would print nothing or
    // fail at its first use: a failed copy ends the install here.
    if (copyFailed) {
        log.append(log.text(L"tip.copyfilesfailed"), true, false);
        result.stagingFailed = true;
        return;
    }
    log.append(log.text(L"tip.copyfilesuccess"), false, false);

    log.append(log.text(L"tip.startinstalldriver") + L"(" + set.driverName + L")", false, false);
    const DriverInfo6 driver = modelDriverInfo(set, std::move(dependentFiles), nativeDriverEnvironment(p.system));
    if (const Win32Error e = p.spooler.addPrinterDriver(driver, spool::kApdCopyAllFiles)) {
        log.append(log.text(L"tip.installdriverfail", log.errorText(e)), true, false);
        LogDriverRefusal(log, e);
        return;
    }
    log.append(log.text(L"tip.installdriversuccess"), false, false);
    result.driverRegistered = true;

    CreatePrinterQueue(job, p, log, set.driverName, result);
}

void SetDefaultPrinterLogged(Spooler& spooler, const std::wstring& printerName, InstallLog& log,
                             InstallResult& result) {
    if (const Win32Error e = spooler.setDefaultPrinter(printerName)) {
        log.append(log.text(L"tip.setdefaultfail", printerName), true, false);
        log.append(log.text(L"tip.failreason", log.errorText(e)), true, false);
        result.settingFailed = true;
    }
}

void LogDriverRefusal(InstallLog& log, Win32Error error) {
    if (error == spool::kPrinterDriverBlocked) log.append(log.text(L"tip.driverblocked"), true, false);
    if (error == spool::kPrinterDriverWarned) log.append(log.text(L"tip.driverwarned"), true, false);
}

void CreatePrinterQueue(InstallPlan& job, const InstallServices& p, InstallLog& log, std::wstring_view driverName,
                        InstallResult& result) {
    log.append(log.text(L"tip.startinstallprinter") + L"(" + job.settings.printerName + L")", false, false);
    const auto showProperties = [&] {
        if (job.settings.openProperties)
            OpenPrinterProperties(p.fileSystem, p.shell, job.settings.printerName, job.mainWindow);
    };
    if (printerExists(p.spooler, job.settings.printerName)) {
        if (const Win32Error e = setPrinterPort(p.spooler, job.settings.printerName, job.settings.portName)) {
            log.append(log.text(L"tip.setportfail", job.settings.portName), true, false);
            log.append(log.text(L"tip.failreason", log.errorText(e)), true, false);
            result.settingFailed = true;
            return;
        }
        log.append(log.text(L"tip.installprintersuccess"), false, false);
        // The command line's install keeps the model's queue it found on
        // the port: that queue is the printer it leaves, made the default
        // when asked, as a new one would be.
        if (job.settings.reuseQueueOnPort) {
            if (job.settings.setDefault) (void)p.spooler.setDefaultPrinter(job.settings.printerName);
            result.printerCreated = true;
        }
        showProperties();
        return;
    }
    if (const Win32Error e = p.spooler.addPrinter(
            newPrinterInfo(job.settings.printerName, job.settings.portName, std::wstring(driverName)))) {
        log.append(log.text(L"tip.installprinterfail", log.errorText(e)), true, false);
        return;
    }
    log.append(log.text(L"tip.installprintersuccess"), false, false);
    if (job.settings.setDefault) SetDefaultPrinterLogged(p.spooler, job.settings.printerName, log, result);
    showProperties();
    result.printerCreated = true;
}

}  // namespace pos

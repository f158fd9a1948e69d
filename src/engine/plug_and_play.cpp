// The second way to a driver when the spooler refused the staged one: the
// package is unpacked under the program-files folder, into a folder that
// only administrators may write (it holds programs run with their rights),
// the maker's
// certificate is trusted, and the driver is installed from its INF through
// the print UI, else through the plug-and-play installer and the device
// console tool. The package folder is deleted on every way out once it
// exists.
#include "engine/install_steps.h"

#include "base/scope_exit.h"
#include "base/text.h"
#include "engine/archive_copy.h"
#include "spooler/folder_tree.h"
#include "engine/outside_programs.h"
#include "engine/package_folder.h"
#include "engine/printer_records.h"
#include "spooler/inventory.h"
#include "sysinfo/system_facts.h"

namespace pos {
namespace {

constexpr std::wstring_view kHardwareId = L"USBPRINT\\MQ-TSPL-7319";
constexpr std::wstring_view kPackageSubfolder = L"\\Corvalen\\TSPLDriver\\";
constexpr std::wstring_view kFallbackBase = L"C:";
constexpr std::wstring_view kFallbackPackageFolder = L"C:\\Corvalen\\TSPLDriver\\";

// The subfolders the files are staged into, which the INF refers to.
constexpr std::wstring_view kStagingFolders[] = {L"AMD64", L"i386", L"IA64"};

// The folder the package goes to, and the folder it lies below.
struct PackageLocation {
    std::wstring base;
    std::wstring folder;
};

PackageLocation packageLocation(FileSystem& files) {
    const auto programFiles = files.programFilesFolder();
    if (!programFiles.ok()) return {std::wstring(kFallbackBase), std::wstring(kFallbackPackageFolder)};
    return {programFiles.value, programFiles.value + std::wstring(kPackageSubfolder)};
}

}  // namespace

void InstallPlugAndPlay(InstallPlan& job, const InstallServices& p, const tk::ResourceManager& resources,
                        InstallLog& log, InstallResult& result) {
    if (!job.driverSet) return;
    const ModelDriverSet& set = *job.driverSet;
    FileSystem& files = p.fileSystem;
    log.append(log.text(L"tip.tryinstallagain"), false, false);

    const PackageLocation location = packageLocation(files);
    const std::wstring& folder = location.folder;
    const PreparedFolder prepared = prepareProtectedFolder(files, p.clock, location.base, folder, SharedLevels::AdministratorsOnly);
    for (const auto& aside : prepared.movedAside) log.append(log.text(L"tip.movedfolder", aside), false, false);
    if (!prepared.ready) {
        log.append(log.text(L"tip.createpathfail"), true, false);
        return;
    }
    // The package's subfolders, made and written through the handle of the
    // folder just prepared. A program started from the folder that may
    // still run keeps it: its files are not deleted under it, and the log
    // names what is left.
    std::vector<std::pair<std::wstring, std::unique_ptr<OpenFolder>>> subfolderHandles;
    bool programMayRun = false;
    const auto cleanup = scopeExit([&] {
        subfolderHandles.clear();
        if (programMayRun) log.append(log.text(L"tip.folderkept", folder), true, false);
        else deleteFolderTree(files, folder);
    });
    const auto failed = [&](const ProgramRun& run, std::wstring_view program) {
        programMayRun = programMayRun || run.mayStillRun;
        return loggedProgramFailure(run, program, log);
    };
    log.append(log.text(L"tip.startcopyfile"), false, false);

    OpenFolder& packageRoot = *prepared.folder;
    std::vector<std::wstring> subfolders(set.archFolders.begin(), set.archFolders.end());
    subfolders.insert(subfolders.end(), std::begin(kStagingFolders), std::end(kStagingFolders));
    for (const auto& sub : subfolders) {
        std::unique_ptr<OpenFolder> handle;
        Win32Error e = packageRoot.createFolder(sub, FolderProtection::Inherited, handle);
        if (e == err::kAlreadyExists) e = packageRoot.openFolder(sub, handle);
        if (e != err::kSuccess) {
            log.append(log.text(L"tip.createpathfail"), true, false);
            return;
        }
        subfolderHandles.emplace_back(sub, std::move(handle));
    }
    const auto subfolder = [&](std::wstring_view name) -> OpenFolder& {
        for (auto& [sub, handle] : subfolderHandles)
            if (equalsNoCase(sub, name)) return *handle;
        return packageRoot;  // every name asked for is made above
    };

    std::vector<std::wstring> names;  // scratch: the dependent-file list is not used here
    std::vector<std::uint8_t> scratch;
    const auto stageAll = [&](const std::vector<std::wstring>& paths, OpenFolder& target) {
        for (const auto& path : paths) {
            if (const Win32Error e = copyArchiveFile(resources, target, path, names, scratch)) {
                log.append(log.text(L"tip.copyfilefail", log.errorText(e)) + L"( " + fileNameOfPath(path) + L" )", true,
                                 false);
                return false;
            }
        }
        return true;
    };
    if (!stageAll(set.toolFiles, packageRoot) || !stageAll(set.x64Files, subfolder(L"AMD64")) ||
        !stageAll(set.x86Files, subfolder(L"i386")) || !stageAll(set.ia64Files, subfolder(L"IA64")))
        return;
    // The Unidrv common files are optional: the package may not carry them.
    for (const auto& common : set.commonFiles) {
        for (const auto sub : kStagingFolders) {
            const std::wstring name(sub);
            (void)copyArchiveFile(resources, subfolder(name), fillFormat(common, name), names, scratch);
        }
    }
    // The certificate and the INF that the commands below name are not in
    // the tool list; take them from the package root when it has them. One
    // that the package has but that can't be written ends the step: the
    // commands below would install from a folder without it.
    const std::wstring root = set.pathTemplate.substr(0, set.pathTemplate.find(L"%s"));
    bool copyFailed = false;
    for (const auto* name : {&set.certificateFile, &set.infName}) {
        const std::wstring path = root + *name;
        const Win32Error e = copyArchiveFile(resources, packageRoot, path, names, scratch);
        if (e != err::kSuccess && archiveHasFile(resources, path)) {
            log.append(log.text(L"tip.copyfilefail", log.errorText(e)) + L"( " + *name + L" )", true, false);
            copyFailed = true;
        }
    }
    scratch = {};
    if (copyFailed) {
        log.append(log.text(L"tip.copyfilesfailed"), true, false);
        result.stagingFailed = true;
        return;
    }
    log.append(log.text(L"tip.copyfilesuccess"), false, false);

    const bool vistaOrLater = IsVistaOrLater(p.system);
    if (vistaOrLater &&
        failed(addTrustedPublisher(p.fileSystem, p.shell, folder + set.certificateFile, job.mainWindow),
               commands::kCertUtil))
        return;

    const std::wstring infPath = folder + set.infName;
    const std::wstring installLine = log.text(L"tip.startinstalldriver") + L"(" + set.driverName + L")";
    log.append(installLine, false, false);
    // The wizard shows the print UI's install in front of its window; a
    // quiet install shows nothing, and asks the print UI for no questions.
    std::wstring printUi = fillCommand(commands::kPrintUiInstall, {set.driverName, infPath});
    if (job.settings.quiet) printUi += commands::kPrintUiQuiet;
    if (failed(runSystemProgramAndWait(p.fileSystem, p.shell, commands::kRunDll, printUi,
                                       job.settings.quiet ? shellexec::kHide : shellexec::kShowNormal, job.mainWindow),
               commands::kRunDll))
        return;

    if (!driverExists(p.spooler, p.system, set.driverName)) {
        log.append(log.text(L"tip.installdriverfail2"), true, false);
        log.append(log.text(L"tip.tryinstallagain"), false, false);
        log.append(installLine, false, false);
        const std::wstring tool = !vistaOrLater ? L"devconXP32.exe" : IsRunningUnderWow64(p.system) ? L"devcon64.exe" : L"devcon32.exe";
        // Without a device information list the installer and the tool are
        // skipped; the driver test below still decides, so a driver that is
        // not there is never reported as installed.
        std::unique_ptr<DeviceInfoList> list;
        if (p.pnpInstaller.createDeviceInfoList(job.mainWindow.native, list) == err::kSuccess) {
            // "Device Installations on 64-Bit Systems": from this 32-bit
            // process on a 64-bit system the call answers ERROR_IN_WOW64 and
            // does nothing; the 64-bit device console tool below does the
            // work there, so the call is made on a 32-bit system only.
            if (!IsRunningUnderWow64(p.system)) {
                (void)p.pnpInstaller.updateDriverForPlugAndPlayDevices(nullptr, kHardwareId, infPath,
                                                                       pnpflags::kInstallForce);
                p.clock.sleep(100);
            }
            if (failed(runAndWait(p.fileSystem, p.shell, folder + tool,
                                  fillCommand(commands::kDevconInstall, {infPath, kHardwareId}), shellexec::kHide,
                                  job.mainWindow),
                       tool))
                return;
            if (failed(runAndWait(p.fileSystem, p.shell, folder + tool, fillCommand(commands::kDevconRemove, {kHardwareId}),
                                  shellexec::kHide, job.mainWindow),
                       tool))
                return;
        }
        if (!driverExists(p.spooler, p.system, set.driverName)) {
            log.append(log.text(L"tip.installdriverfail2"), true, false);
            return;
        }
    }
    log.append(log.text(L"tip.installdriversuccess"), false, false);

    std::wstring name = set.printerName;
    for (int n = 1; printerExists(p.spooler, name); ++n) name = set.printerName + L" " + decimal(n);
    job.settings.printerName = name;
    log.append(log.text(L"tip.startinstallprinter") + L"(" + name + L")", false, false);
    if (const Win32Error e = p.spooler.addPrinter(newPrinterInfo(name, job.settings.portName, set.driverName))) {
        log.append(log.text(L"tip.installprinterfail", log.errorText(e)), true, false);
        return;
    }
    log.append(log.text(L"tip.installprintersuccess"), false, false);
    if (job.settings.setDefault) SetDefaultPrinterLogged(p.spooler, name, log, result);
    result.printerCreated = true;
}

}  // namespace pos

// A printer on the system's own "Generic / Text Only" driver, for a build
// that carries no driver files of the maker: enough for point-of-sale
// software that sends raw ESC/POS. The driver comes from the system's
// ntprint.inf through the driver store, else through the system's own
// print UI.
#include "base/text.h"
#include "engine/install_steps.h"
#include "engine/outside_programs.h"
#include "spooler/driver_environment.h"
#include "spooler/inventory.h"
#include "sysinfo/system_facts.h"

namespace pos {
namespace {

// "C:\Windows" as the system directory's parent.
std::wstring windowsFolder(FileSystem& files) {
    const auto system = files.systemDirectory();
    std::wstring windows = system.ok() ? system.value : L"C:\\Windows\\system32";
    const auto slash = windows.find_last_of(L'\\');
    if (slash != std::wstring::npos) windows.resize(slash);
    return windows;
}

// The rundll32 of the system's own architecture. Under WOW64 the system
// directory this 32-bit program sees is SysWOW64's view, and its rundll32
// is the 32-bit one; "File System Redirector" names Sysnative as the
// 64-bit system directory a 32-bit program may start from.
std::wstring nativeRunDll(FileSystem& files, SystemInfo& system) {
    if (IsRunningUnderWow64(system)) return windowsFolder(files) + L"\\Sysnative\\" + std::wstring(commands::kRunDll);
    const auto program = systemProgramPath(files, commands::kRunDll);
    return program.ok() ? program.value : std::wstring();
}

}  // namespace

bool ArchiveHasDriverFiles(const ModelDriverSet& set, SystemInfo& system, const tk::ResourceManager& resources) {
    const auto& files = architectureFiles(set, system.nativeProcessorArchitecture());
    if (files.empty()) return false;
    for (const auto& path : files)
        if (!resources.readFile(path)) return false;
    return true;
}

void InstallGenericQueue(InstallPlan& job, const InstallServices& p, InstallLog& log, InstallResult& result) {
    const std::wstring driver(kGenericDriverName);
    log.append(log.text(L"tip.usegenericdriver"), false, false);
    if (!driverExists(p.spooler, p.system, driver)) {
        log.append(log.text(L"tip.startinstalldriver") + L"(" + driver + L")", false, false);
        // No INF path: "InstallPrinterDriverFromPackage function" takes NULL
        // for a driver of an INF that ships with Windows; a path must be the
        // INF's place in the driver store, which %windir%\inf is not.
        Win32Error e = p.spooler.installDriverFromPackage(L"", driver, nativeDriverEnvironment(p.system));
        // A call that reports success is believed only when the driver is there.
        if (e == err::kSuccess && !driverExists(p.spooler, p.system, driver)) e = spool::kUnknownPrinterDriver;
        if (e != err::kSuccess) {
            log.append(log.text(L"tip.installdriverfail", log.errorText(e)), true, false);
            LogDriverRefusal(log, e);
            log.append(log.text(L"tip.tryinstallagain"), false, false);
            // The print UI of the system's own architecture installs into
            // its environment; the INF is the system's own by its path.
            const std::wstring inf = windowsFolder(p.fileSystem) + L"\\inf\\ntprint.inf";
            if (loggedProgramFailure(runAndWait(p.fileSystem, p.shell, nativeRunDll(p.fileSystem, p.system),
                                                fillCommand(commands::kPrintUiInstall, {driver, inf}) +
                                                    std::wstring(commands::kPrintUiQuiet),
                                                shellexec::kHide, job.mainWindow),
                                     commands::kRunDll, log))
                return;
            if (!driverExists(p.spooler, p.system, driver)) {
                log.append(log.text(L"tip.genericdriverfail", log.errorText(e)), true, false);
                return;
            }
        }
        log.append(log.text(L"tip.installdriversuccess"), false, false);
    }
    result.driverRegistered = true;
    CreatePrinterQueue(job, p, log, driver, result);
}

}  // namespace pos

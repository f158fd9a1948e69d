// A printer on the system's own "Generic / Text Only" driver, for a build
// that carries no driver files of the maker: enough for point-of-sale
// software that sends raw ESC/POS. The driver comes from the system's
// ntprint.inf through the driver store, else through the print UI.
#include "base/text.h"
#include "engine/install_steps.h"
#include "engine/outside_programs.h"
#include "spooler/driver_environment.h"
#include "spooler/inventory.h"

namespace pos {
namespace {

// "C:\Windows\inf\ntprint.inf" from the system directory's parent.
std::wstring systemPrintInf(FileSystem& files) {
    const auto system = files.systemDirectory();
    std::wstring windows = system.ok() ? system.value : L"C:\\Windows\\system32";
    const auto slash = windows.find_last_of(L'\\');
    if (slash != std::wstring::npos) windows.resize(slash);
    return windows + L"\\inf\\ntprint.inf";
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
        const std::wstring inf = systemPrintInf(p.fileSystem);
        Win32Error e = p.spooler.installDriverFromPackage(inf, driver, nativeDriverEnvironment(p.system));
        // A call that reports success is believed only when the driver is there.
        if (e == err::kSuccess && !driverExists(p.spooler, p.system, driver)) e = spool::kUnknownPrinterDriver;
        if (e != err::kSuccess) {
            log.append(log.text(L"tip.installdriverfail", log.errorText(e)), true, false);
            LogDriverRefusal(log, e);
            log.append(log.text(L"tip.tryinstallagain"), false, false);
            if (loggedProgramFailure(runSystemProgramAndWait(p.fileSystem, p.shell, commands::kRunDll,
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

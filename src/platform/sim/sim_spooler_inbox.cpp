// The simulated driver-store install: with no INF path, the system's own
// "Generic / Text Only" driver (of its ntprint.inf) answers as the scenario
// says (present, missing, refused); an INF in the driver store is installed
// from the simulated disk; any other path is refused.
#include "base/text.h"
#include "platform/sim/sim_inf.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_service_control.h"
#include "platform/sim/sim_spooler.h"

namespace pos::sim {
namespace {

using err::kNotFound;  // no such driver in the store
constexpr std::wstring_view kDriverStore = L"\\System32\\DriverStore\\FileRepository\\";
constexpr std::wstring_view kInboxDriver = L"Generic / Text Only";

bool startsWithNoCase(std::wstring_view text, std::wstring_view head) {
    return text.size() >= head.size() && equalsNoCase(text.substr(0, head.size()), head);
}

}  // namespace

Win32Error SimSpooler::installDriverFromPackage(std::wstring_view infPath, std::wstring_view driverName,
                                                std::wstring_view environment) {
    std::lock_guard lock(m_.mutex);
    if (auto e = m_.faults.take(L"InstallPrinterDriverFromPackageW", driverName)) return *e;
    if (!spoolerServiceRunning(m_)) return spool::kRpcServerUnavailable;
    if (!m_.spooler.admin) return err::kAccessDenied;
    const SimDriverEnvironment* env = findEnvironment(m_, environment);
    if (!env) return spool::kInvalidEnvironment;
    // "InstallPrinterDriverFromPackage function": pszInfPath is the INF's
    // path in the driver store, or NULL for a driver of an INF that ships
    // with Windows. A path anywhere else (the INF folder's ntprint.inf
    // included, a copy outside the store) is refused.
    if (!infPath.empty()) {
        if (!startsWithNoCase(infPath, m_.files.windowsFolder + std::wstring(kDriverStore)))
            return err::kInvalidParameter;
        if (m_.protectedPrintModeOn()) return spool::kPrinterDriverBlocked;
        std::wstring installed, missing;
        return installDriverFromInf(m_, infPath, driverName, L"", installed, missing);
    }
    if (!equalsNoCase(driverName, kInboxDriver)) return kNotFound;
    switch (m_.spooler.inboxDriver) {
        case SimSpoolerState::InboxDriver::Missing: return kNotFound;
        case SimSpoolerState::InboxDriver::Refused: return err::kAccessDenied;
        case SimSpoolerState::InboxDriver::Present: break;
    }
    for (const auto& d : m_.spooler.drivers)
        if (equalsNoCase(d.environment, env->name) && equalsNoCase(d.name, driverName)) return err::kSuccess;
    DriverInfo8 driver;
    driver.version = 3;
    driver.name = std::wstring(kInboxDriver);
    driver.environment = env->name;
    driver.driverPath = L"UNIDRV.DLL";
    driver.dataFile = L"TTY.GPD";
    driver.configFile = L"UNIDRVUI.DLL";
    driver.infPath = m_.files.windowsFolder + L"\\System32\\DriverStore\\FileRepository\\ntprint.inf\\ntprint.inf";
    m_.spooler.drivers.push_back(std::move(driver));
    return err::kSuccess;
}

}  // namespace pos::sim

// The simulated print spooler's calls. Each takes the machine's lock, lets
// a scenario fault fail it first, and answers 1722 while the "Spooler"
// service is not running, as the RPC to a stopped spooler fails.
#include "platform/sim/sim_spooler.h"

#include <algorithm>

#include "base/text.h"
#include "platform/sim/sim_driver_store.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_service_control.h"

namespace pos::sim {
namespace {

constexpr std::uint32_t kDelete = 0x10000;
constexpr std::uint32_t kWriteDac = 0x40000;
constexpr std::uint32_t kWriteOwner = 0x80000;
using err::kInvalidLevel;
constexpr std::uint32_t kEnumRemote = 0x10;
constexpr Win32Error kMonitorAlreadyInstalled = spool::kPrintMonitorAlreadyInstalled;
constexpr Win32Error kUnknownMonitor = spool::kUnknownPrintMonitor;

using Lock = std::lock_guard<std::recursive_mutex>;

// Case-insensitive lookup that returns the first match. The pointer points into the printer
// vector, so any later push_back or erase on that vector can leave it dangling. Null when no
// printer has that name.
PrinterInfo2* findPrinter(SimMachine& m, std::wstring_view name) {
    for (auto& p : m.spooler.printers)
        if (equalsNoCase(p.printerName, name)) return &p;
    return nullptr;
}

// Matches the environment and name case-insensitively, whatever the version. A driver registered
// in two versions counts once.
bool driverInstalled(SimMachine& m, std::wstring_view environment, std::wstring_view name) {
    return std::any_of(m.spooler.drivers.begin(), m.spooler.drivers.end(), [&](const DriverInfo8& d) {
        return equalsNoCase(d.environment, environment) && equalsNoCase(d.name, name);
    });
}

// Whether a monitor call's environment (empty: the calling 32-bit
// process's own) is the machine's native one.
bool nativeMonitorEnvironment(SimMachine& m, std::wstring_view environment) {
    // findEnvironment maps an empty name to "Windows NT x86". On an x64 machine, whose native
    // environment is "Windows x64", both an empty and an x86 environment therefore fail. An
    // unknown name gives null and also fails.
    const SimDriverEnvironment* env = findEnvironment(m, environment);
    return env && equalsNoCase(env->name, nativeSpoolerEnvironment(m));
}

// The fields an enumeration level carries.
DriverInfo8 atLevel(const DriverInfo8& d, std::uint32_t level) {
    // Callers pass only levels 1 to 8. Level 8 keeps the whole record, and level 1 keeps only the
    // name.
    if (level >= 8) return d;
    DriverInfo8 out;
    if (level == 1) {
        out.name = d.name;
        return out;
    }
    // Levels 2 to 7 copy only the DriverInfo6 part through this base-class assignment. Fields that
    // exist only in DriverInfo8 keep their defaults.
    static_cast<DriverInfo6&>(out) = static_cast<const DriverInfo6&>(d);
    return out;
}

// The handle keeps the printer's name rather than a pointer and looks the printer up again on
// every call. A printer deleted or renamed through another handle then answers kInvalidHandle.
// count_ is built from the machine's handles for as long as the handle lives.
class SimPrinterHandle final : public PrinterHandle {
public:
    SimPrinterHandle(SimMachine& m, std::wstring name, std::uint32_t access)
        : m_(m), count_(m.handles, L"printer", L"OpenPrinterW " + name), name_(std::move(name)), access_(access) {}

    // Scenario faults come first, then the service check, then the lookup. The result is a copy of
    // the stored record.
    Result<PrinterInfo2> getInfo2() override {
        Lock lock(m_.mutex);
        if (auto e = m_.faults.take(L"GetPrinterW", name_)) return Result<PrinterInfo2>::failure(*e);
        if (!spoolerServiceRunning(m_)) return Result<PrinterInfo2>::failure(spool::kRpcServerUnavailable);
        const PrinterInfo2* p = findPrinter(m_, name_);
        if (!p) return Result<PrinterInfo2>::failure(err::kInvalidHandle);
        return Result<PrinterInfo2>::success(*p);
    }

    // Checks run in this order: fault, service, handle, access, driver, port, name.
    Win32Error setInfo2(const PrinterInfo2& info) override {
        Lock lock(m_.mutex);
        if (auto e = m_.faults.take(L"SetPrinterW", name_)) return *e;
        if (!spoolerServiceRunning(m_)) return spool::kRpcServerUnavailable;
        PrinterInfo2* p = findPrinter(m_, name_);
        if (!p) return err::kInvalidHandle;
        if (!(access_ & spool::kPrinterAccessAdminister)) return err::kAccessDenied;
        // The driver is checked only when it changes, so a record that keeps a driver deleted
        // since then still passes.
        if (!equalsNoCase(info.driverName, p->driverName) &&
            !driverInstalled(m_, nativeSpoolerEnvironment(m_), info.driverName))
            return spool::kUnknownPrinterDriver;
        if (info.portName.empty()) return spool::kUnknownPort;
        // A rename that differs only in letter case skips both name checks and is stored as given.
        if (!equalsNoCase(info.printerName, p->printerName)) {
            if (info.printerName.empty()) return spool::kInvalidPrinterName;
            if (findPrinter(m_, info.printerName)) return spool::kPrinterAlreadyExists;
        }
        // This must be read before the overwrite below, which replaces the name it compares
        // against.
        const bool wasDefault = equalsNoCase(m_.spooler.defaultPrinter, p->printerName);
        *p = info;
        // The stored record never keeps a server name, the same as in addPrinter.
        p->serverName.clear();
        // The handle follows a rename, so later calls on it still find the printer under its new
        // name.
        name_ = p->printerName;
        // The default printer moves with the rename. A printer that was not the default leaves the
        // default untouched.
        if (wasDefault) m_.spooler.defaultPrinter = p->printerName;
        return err::kSuccess;
    }

    Win32Error deletePrinter() override {
        Lock lock(m_.mutex);
        if (auto e = m_.faults.take(L"DeletePrinter", name_)) return *e;
        if (!spoolerServiceRunning(m_)) return spool::kRpcServerUnavailable;
        auto& list = m_.spooler.printers;
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const PrinterInfo2& p) { return equalsNoCase(p.printerName, name_); });
        if (it == list.end()) return err::kInvalidHandle;
        // Unlike openPrinter, this needs the handle to have been opened with the delete right,
        // even for an administrator.
        if (!(access_ & kDelete)) return err::kAccessDenied;
        // "DeletePrinter function" deletes the printer object the handle
        // names. Through a connection that is the shared queue on its
        // server: it goes there, for every user of it, and this machine's
        // connection is left pointing at nothing.
        if (isConnectionName(it->printerName)) {
            // The connection stays in this machine's list. The queue is recorded only once,
            // however often it is deleted, and the default printer is not cleared.
            if (!serverQueueDeleted(m_.spooler, name_)) m_.spooler.deletedServerQueues.push_back(it->printerName);
            return err::kSuccess;
        }
        // Only a local printer leaves the list. If it was the default, no default remains.
        if (equalsNoCase(m_.spooler.defaultPrinter, it->printerName)) m_.spooler.defaultPrinter.clear();
        list.erase(it);
        return err::kSuccess;
    }

private:
    SimMachine& m_;
    SimHandleCount count_;
    std::wstring name_;
    std::uint32_t access_;
};

}  // namespace

// A name counts as a connection only when it begins with two backslashes, as in \\server\queue. A
// name shorter than two characters gives a short substring and so is no connection.
bool isConnectionName(std::wstring_view printerName) { return printerName.substr(0, 2) == L"\\\\"; }

// Compared without regard to letter case, against the connection names recorded by deletePrinter.
bool serverQueueDeleted(const SimSpoolerState& spooler, std::wstring_view connection) {
    return std::any_of(spooler.deletedServerQueues.begin(), spooler.deletedServerQueues.end(),
                       [&](const std::wstring& q) { return equalsNoCase(q, connection); });
}

// The returned list holds level-2 records, which is why the network and remote flags are refused
// below.
Result<std::vector<PrinterInfo2>> SimSpooler::enumPrinters(std::uint32_t flags) {
    using R = Result<std::vector<PrinterInfo2>>;
    Lock lock(m_.mutex);
    if (auto e = m_.faults.take(L"EnumPrintersW")) return R::failure(*e);
    if (!spoolerServiceRunning(m_)) return R::failure(spool::kRpcServerUnavailable);
    // "EnumPrinters function": PRINTER_ENUM_NETWORK and PRINTER_ENUM_REMOTE
    // are valid only at level 1; this call is level 2.
    if (flags & (spool::kEnumNetwork | kEnumRemote)) return R::failure(kInvalidLevel);
    std::vector<PrinterInfo2> out;
    for (const auto& p : m_.spooler.printers)
        if (flags & (isConnectionName(p.printerName) ? spool::kEnumConnections : spool::kEnumLocal)) out.push_back(p);
    return R::success(std::move(out));
}

Result<std::vector<DriverInfo8>> SimSpooler::enumPrinterDrivers(std::wstring_view environment, std::uint32_t level) {
    using R = Result<std::vector<DriverInfo8>>;
    Lock lock(m_.mutex);
    if (auto e = m_.faults.take(L"EnumPrinterDriversW", environment)) return R::failure(*e);
    if (!spoolerServiceRunning(m_)) return R::failure(spool::kRpcServerUnavailable);
    // Levels outside 1 to 8 fail before the environment is checked.
    if (level < 1 || level > 8) return R::failure(kInvalidLevel);
    // "all" (in any letter case) lists drivers of every environment. Any other name, an empty one
    // included, must resolve through findEnvironment.
    const bool all = equalsNoCase(environment, L"all");
    const SimDriverEnvironment* env = all ? nullptr : findEnvironment(m_, environment);
    if (!all && !env) return R::failure(spool::kInvalidEnvironment);
    std::vector<DriverInfo8> out;
    out.reserve(m_.spooler.drivers.size());
    for (const auto& d : m_.spooler.drivers)
        if (all || equalsNoCase(d.environment, env->name)) out.push_back(atLevel(d, level));
    return R::success(std::move(out));
}

Result<std::wstring> SimSpooler::printerDriverDirectory(std::wstring_view environment) {
    using R = Result<std::wstring>;
    Lock lock(m_.mutex);
    if (auto e = m_.faults.take(L"GetPrinterDriverDirectoryW", environment)) return R::failure(*e);
    if (!spoolerServiceRunning(m_)) return R::failure(spool::kRpcServerUnavailable);
    const SimDriverEnvironment* env = findEnvironment(m_, environment);
    // An empty environment resolves to "Windows NT x86", so the answer is that environment's
    // directory.
    if (!env) return R::failure(spool::kInvalidEnvironment);
    return R::success(env->directory);
}

Win32Error SimSpooler::addPrinterDriver(const DriverInfo6& driver, std::uint32_t flags) {
    Lock lock(m_.mutex);
    if (auto e = m_.faults.take(L"AddPrinterDriverExW", driver.name)) return *e;
    if (!spoolerServiceRunning(m_)) return spool::kRpcServerUnavailable;
    // The failure order is: fault, service, rights, protected mode, environment, fields, files.
    if (!m_.spooler.admin) return err::kAccessDenied;
    // Protected print mode lets no maker's driver in.
    if (m_.protectedPrintModeOn()) return spool::kPrinterDriverBlocked;
    SimDriverEnvironment* env = findEnvironment(m_, driver.environment);
    if (!env) return spool::kInvalidEnvironment;
    // These four names are required. The help file and dependent files are optional.
    if (driver.name.empty() || driver.driverPath.empty() || driver.dataFile.empty() || driver.configFile.empty())
        return err::kInvalidParameter;
    // The spooler takes every named file from the environment's driver
    // directory; one missing file fails the whole registration.
    std::vector<std::wstring> files = {driver.driverPath, driver.dataFile, driver.configFile};
    if (!driver.helpFile.empty()) files.push_back(driver.helpFile);
    files.insert(files.end(), driver.dependentFiles.begin(), driver.dependentFiles.end());
    for (const auto& f : files)
        if (!driverFileExists(*env, f)) return err::kFileNotFound;
    (void)flags;  // with or without APD_COPY_ALL_FILES the files end up in the version folder

    // The stored record takes the caller's fields and then rewrites each file to its installed
    // path. For example, directory D, version 3 and driverPath C:\tmp\x.dll give D\3\x.dll. An
    // empty help file stays empty.
    DriverInfo8 record;
    static_cast<DriverInfo6&>(record) = driver;
    record.environment = env->name;
    record.driverPath = installedDriverFilePath(*env, driver.version, driver.driverPath);
    record.dataFile = installedDriverFilePath(*env, driver.version, driver.dataFile);
    record.configFile = installedDriverFilePath(*env, driver.version, driver.configFile);
    record.helpFile = installedDriverFilePath(*env, driver.version, driver.helpFile);
    for (auto& f : record.dependentFiles) f = installedDriverFilePath(*env, driver.version, f);
    // The print processor is always recorded as winprint. addPrinter compares this
    // case-insensitively against WinPrint.
    record.printProcessor = L"winprint";
    auto& list = m_.spooler.drivers;
    // A driver with the same environment, name and version is replaced. Another version is added
    // as a second entry with the same name.
    const auto same = std::find_if(list.begin(), list.end(), [&](const DriverInfo8& d) {
        return equalsNoCase(d.environment, env->name) && equalsNoCase(d.name, driver.name) &&
               d.version == driver.version;
    });
    if (same != list.end()) {
        // Only the INF path survives from the replaced entry.
        record.infPath = same->infPath;  // an upgrade keeps the package it came from
        *same = std::move(record);
    } else {
        list.push_back(std::move(record));
    }
    return err::kSuccess;
}

// Checks run in this order: rights, empty name, duplicate name, native driver, print processor,
// port.
Win32Error SimSpooler::addPrinter(const PrinterInfo2& printer) {
    Lock lock(m_.mutex);
    if (auto e = m_.faults.take(L"AddPrinterW", printer.printerName)) return *e;
    if (!spoolerServiceRunning(m_)) return spool::kRpcServerUnavailable;
    if (!m_.spooler.admin) return err::kAccessDenied;
    if (printer.printerName.empty()) return spool::kInvalidPrinterName;
    // Duplicate names are found without regard to letter case, so "Q" and "q" cannot both exist.
    if (findPrinter(m_, printer.printerName)) return spool::kPrinterAlreadyExists;
    // A queue runs on the machine's own processor: its driver must be
    // registered for the native environment.
    if (!driverInstalled(m_, nativeSpoolerEnvironment(m_), printer.driverName)) return spool::kUnknownPrinterDriver;
    if (!equalsNoCase(printer.printProcessor, L"WinPrint")) return spool::kUnknownPrintProcessor;
    if (printer.portName.empty()) return spool::kUnknownPort;
    PrinterInfo2 record = printer;
    record.serverName.clear();
    // A new queue starts with no status bits and no jobs, whatever the caller passed.
    record.status = 0;
    record.jobs = 0;
    m_.spooler.printers.push_back(std::move(record));
    return err::kSuccess;
}

Win32Error SimSpooler::setDefaultPrinter(std::wstring_view printerName) {
    Lock lock(m_.mutex);
    // The missing-export answer comes before scenario faults and the service check.
    if (!m_.spooler.defaultExport) return err::kProcNotFound;
    if (auto e = m_.faults.take(L"SetDefaultPrinterW", printerName)) return *e;
    if (!spoolerServiceRunning(m_)) return spool::kRpcServerUnavailable;
    const PrinterInfo2* p = findPrinter(m_, printerName);
    if (!p) return spool::kInvalidPrinterName;
    // The default takes the printer's stored spelling, not the argument's letter case.
    m_.spooler.defaultPrinter = p->printerName;
    return err::kSuccess;
}

Win32Error SimSpooler::openPrinter(std::wstring_view printerName, std::uint32_t access,
                                   std::unique_ptr<PrinterHandle>& printer) {
    // The out handle is cleared first, so every failure leaves it null.
    printer.reset();
    Lock lock(m_.mutex);
    if (auto e = m_.faults.take(L"OpenPrinterW", printerName)) return *e;
    if (!spoolerServiceRunning(m_)) return spool::kRpcServerUnavailable;
    const PrinterInfo2* p = findPrinter(m_, printerName);
    if (!p) return spool::kInvalidPrinterName;
    // A non-administrator can still open a printer, but not with administer, delete, write-DAC or
    // write-owner rights.
    if (!m_.spooler.admin && (access & (spool::kPrinterAccessAdminister | kDelete | kWriteDac | kWriteOwner)))
        return err::kAccessDenied;
    // The handle gets the stored spelling of the name.
    printer = std::make_unique<SimPrinterHandle>(m_, p->printerName, access);
    return err::kSuccess;
}

Win32Error SimSpooler::deletePrinterConnection(std::wstring_view printerName) {
    Lock lock(m_.mutex);
    if (auto e = m_.faults.take(L"DeletePrinterConnectionW", printerName)) return *e;
    if (!spoolerServiceRunning(m_)) return spool::kRpcServerUnavailable;
    // "DeletePrinterConnection function": the user's connection goes, the
    // server's queue stays. A local printer is no connection.
    auto& list = m_.spooler.printers;
    const auto it = std::find_if(list.begin(), list.end(), [&](const PrinterInfo2& p) {
        // Only connection entries match, so a local printer's name gives kInvalidPrinterName.
        // deletedServerQueues is left alone.
        return isConnectionName(p.printerName) && equalsNoCase(p.printerName, printerName);
    });
    if (it == list.end()) return spool::kInvalidPrinterName;
    if (equalsNoCase(m_.spooler.defaultPrinter, it->printerName)) m_.spooler.defaultPrinter.clear();
    list.erase(it);
    return err::kSuccess;
}

Win32Error SimSpooler::deletePrinterDriver(std::wstring_view environment, std::wstring_view driverName) {
    Lock lock(m_.mutex);
    if (auto e = m_.faults.take(L"DeletePrinterDriverW", driverName)) return *e;
    if (!spoolerServiceRunning(m_)) return spool::kRpcServerUnavailable;
    if (!m_.spooler.admin) return err::kAccessDenied;
    const SimDriverEnvironment* env = findEnvironment(m_, environment);
    if (!env) return spool::kInvalidEnvironment;
    if (!driverInstalled(m_, env->name, driverName)) return spool::kUnknownPrinterDriver;
    // Printers use only native-environment drivers (as addPrinter requires), so only the native
    // environment is checked for use.
    if (equalsNoCase(env->name, nativeSpoolerEnvironment(m_))) {
        for (const auto& p : m_.spooler.printers)
            if (equalsNoCase(p.driverName, driverName)) return spool::kPrinterDriverInUse;
    }
    auto& list = m_.spooler.drivers;
    // This removes every version of the driver in that environment.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const DriverInfo8& d) {
                                  return equalsNoCase(d.environment, env->name) && equalsNoCase(d.name, driverName);
                              }),
               list.end());
    return err::kSuccess;
}

Win32Error SimSpooler::deletePrinterDriverPackage(std::wstring_view infPath, std::wstring_view environment) {
    Lock lock(m_.mutex);
    // The missing-function answer comes before scenario faults.
    if (!m_.spooler.packageFunction) return err::kProcNotFound;
    if (auto e = m_.faults.take(L"DeletePrinterDriverPackageW", infPath)) return *e;
    if (!spoolerServiceRunning(m_)) return spool::kRpcServerUnavailable;
    if (!m_.spooler.admin) return err::kAccessDenied;
    // The environment is only validated. The package is found and checked for use across all
    // environments.
    if (!findEnvironment(m_, environment)) return spool::kInvalidEnvironment;
    auto& packages = m_.spooler.packages;
    const auto package = std::find_if(packages.begin(), packages.end(),
                                      [&](const std::wstring& inf) { return equalsNoCase(inf, infPath); });
    if (package == packages.end()) return err::kFileNotFound;
    // A driver of any environment still recorded with this INF keeps the package.
    for (const auto& d : m_.spooler.drivers)
        if (equalsNoCase(d.infPath, infPath)) return spool::kPrinterDriverPackageInUse;
    // The package is removed from the store before the list entry is erased, because erasing first
    // would leave *package dangling.
    removeStorePackage(m_, *package);
    packages.erase(package);
    return err::kSuccess;
}

Win32Error SimSpooler::addMonitor(const MonitorInfo2& monitor) {
    Lock lock(m_.mutex);
    if (auto e = m_.faults.take(L"AddMonitorW", monitor.name)) return *e;
    if (!spoolerServiceRunning(m_)) return spool::kRpcServerUnavailable;
    if (!m_.spooler.admin) return err::kAccessDenied;
    if (monitor.name.empty() || monitor.dllName.empty()) return err::kInvalidParameter;
    // "AddMonitor function": without an environment the caller's is used
    // ("Windows NT x86" for this 32-bit program), and one that does not
    // match the system's fails: only a monitor of the machine's own
    // architecture can be added.
    if (!nativeMonitorEnvironment(m_, monitor.environment)) return spool::kInvalidEnvironment;
    for (const auto& existing : m_.spooler.monitors)
        if (equalsNoCase(existing.name, monitor.name)) return kMonitorAlreadyInstalled;
    m_.spooler.monitors.push_back(monitor);
    return err::kSuccess;
}

Win32Error SimSpooler::deleteMonitor(std::wstring_view environment, std::wstring_view monitorName) {
    Lock lock(m_.mutex);
    if (auto e = m_.faults.take(L"DeleteMonitorW", monitorName)) return *e;
    if (!spoolerServiceRunning(m_)) return spool::kRpcServerUnavailable;
    if (!m_.spooler.admin) return err::kAccessDenied;
    // "DeleteMonitor function": the same environment rule as AddMonitorW.
    if (!nativeMonitorEnvironment(m_, environment)) return spool::kInvalidEnvironment;
    auto& list = m_.spooler.monitors;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const MonitorInfo2& mon) { return equalsNoCase(mon.name, monitorName); });
    // Only the first monitor with that name is removed.
    if (it == list.end()) return kUnknownMonitor;
    list.erase(it);
    return err::kSuccess;
}

}  // namespace pos::sim

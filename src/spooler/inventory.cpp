#include "spooler/inventory.h"

#include <unordered_map>

#include "base/text.h"
#include "spooler/driver_environment.h"
#include "spooler/spooler_service.h"
#include "spooler/spooler_trace.h"
#include "sysinfo/system_facts.h"

namespace pos {
namespace {

constexpr std::uint32_t kLocalAndConnections = spool::kEnumLocal | spool::kEnumConnections;  // 6

// The installed drivers of one environment at level 8 (Vista or later) or
// 6, appended to `out`; 0 or the spooler's error.
Win32Error readDrivers(Spooler& spooler, bool vista, const std::wstring& environment, std::vector<InventoryEntry>& out) {
    auto drivers = spooler.enumPrinterDrivers(environment, vista ? 8 : 6);
    if (!drivers.ok()) return drivers.error;
    out.reserve(out.size() + drivers.value.size());
    for (auto& d : drivers.value)
        out.push_back(InventoryEntry{{}, std::move(d.name), vista ? std::move(d.infPath) : std::wstring(), environment});
    return err::kSuccess;
}

}  // namespace

Win32Error listInstalledDrivers(Spooler& spooler, SystemInfo& system, std::vector<InventoryEntry>& list) {
    list.clear();
    const bool vista = IsVistaOrLater(system);
    // An older 32-bit installer registered its drivers in "Windows NT x86"
    // even on a 64-bit system, so every environment is read; one that the
    // spooler does not know (1805) simply lists nothing.
    const std::wstring native = nativeDriverEnvironment(system);
    Win32Error first = readDrivers(spooler, vista, native, list);
    if (native.empty()) return first;  // an unknown processor: the spooler's default only
    for (const std::uint16_t architecture : {arch::kX86, arch::kAmd64, arch::kIa64, arch::kArm64}) {
        const std::wstring environment = driverEnvironmentFor(architecture);
        if (environment == native) continue;
        const Win32Error e = readDrivers(spooler, vista, environment, list);
        if (first == err::kSuccess && e != spool::kInvalidEnvironment) first = e;
    }
    return first;
}

Win32Error listInstalledPrinters(Spooler& spooler, SystemInfo& system, std::vector<InventoryEntry>& list) {
    list.clear();
    const bool vista = IsVistaOrLater(system);
    // Driver name -> INF path of the first driver of that name; the lookup
    // stays linear in printers plus drivers.
    std::unordered_map<std::wstring, std::wstring> infByDriver;
    if (vista) {
        std::vector<InventoryEntry> drivers;
        if (const Win32Error e = readDrivers(spooler, true, nativeDriverEnvironment(system), drivers)) return e;
        for (auto& d : drivers) infByDriver.emplace(std::move(d.driverName), std::move(d.infPath));
    }
    auto printers = spooler.enumPrinters(kLocalAndConnections);
    if (!printers.ok()) return printers.error;
    list.reserve(printers.value.size());
    for (auto& p : printers.value) {
        const auto inf = infByDriver.find(p.driverName);
        // A queue has no spooler environment of its own: that field is the
        // driver list's.
        list.push_back(InventoryEntry{.printerName = std::move(p.printerName),
                                      .driverName = std::move(p.driverName),
                                      .infPath = inf == infByDriver.end() ? std::wstring() : inf->second,
                                      .environment = {}});
    }
    return err::kSuccess;
}

Win32Error readInstalledLists(const InventoryServices& os, std::vector<InventoryEntry>& drivers,
                              std::vector<InventoryEntry>& printers) {
    const auto read = [&] {
        const Win32Error e = listInstalledDrivers(os.spooler, os.system, drivers);
        const Win32Error p = listInstalledPrinters(os.spooler, os.system, printers);
        return e != err::kSuccess ? e : p;
    };
    Win32Error e = read();
    if (e != spool::kRpcServerUnavailable) return e;
    // A stopped spooler answers nothing: start it once and ask again.
    traceLine("The spooler does not answer (%d): starting it\n", e);
    (void)startSpooler(os.serviceControl, os.clock);
    e = read();
    if (e != err::kSuccess) {
        drivers.clear();
        printers.clear();
    }
    return e;
}

bool printerExists(Spooler& spooler, std::wstring_view printerName) {
    // The names AddPrinterW would collide with: this machine's printers and
    // this user's connections. "EnumPrinters function" allows
    // PRINTER_ENUM_NETWORK only at level 1 (and the domain's printers take
    // no name here); at level 2 the whole call is refused. The spooler
    // compares printer names without regard to case.
    const auto printers = spooler.enumPrinters(kLocalAndConnections);
    if (!printers.ok()) return false;
    for (const auto& p : printers.value)
        if (equalsNoCase(p.printerName, printerName)) return true;
    return false;
}

bool driverExists(Spooler& spooler, SystemInfo& system, std::wstring_view driverName) {
    const auto drivers = spooler.enumPrinterDrivers(nativeDriverEnvironment(system), 1);
    if (!drivers.ok()) return false;
    for (const auto& d : drivers.value)
        if (equalsNoCase(d.name, driverName)) return true;
    return false;
}

Win32Error setPrinterPort(Spooler& spooler, std::wstring_view printerName, std::wstring_view portName) {
    std::unique_ptr<PrinterHandle> printer;
    if (const Win32Error e = spooler.openPrinter(printerName, spool::kPrinterAllAccess, printer)) return e;
    auto info = printer->getInfo2();
    if (!info.ok()) return info.error;
    info.value.portName = std::wstring(portName);
    return printer->setInfo2(info.value);
}

Result<std::wstring> getDriverDirectory(Spooler& spooler, SystemInfo& system) {
    auto directory = spooler.printerDriverDirectory(nativeDriverEnvironment(system));
    if (!directory.ok()) return Result<std::wstring>::failure(directory.error);
    if (directory.value.empty()) return Result<std::wstring>::failure(err::kPathNotFound);
    return Result<std::wstring>::success(directory.value + L"\\");
}

}  // namespace pos

#include "spooler/inventory.h"

#include <unordered_map>

#include "base/text.h"
#include "spooler/driver_environment.h"
#include "sysinfo/system_facts.h"

namespace pos {
namespace {

constexpr std::uint32_t kLocalAndConnections = spool::kEnumLocal | spool::kEnumConnections;  // 6
constexpr std::uint32_t kAllPrinters = kLocalAndConnections | spool::kEnumNetwork;            // 0x46

// The installed drivers of one environment at level 8 (Vista or later) or
// 6, appended to `out`.
void readDrivers(Spooler& spooler, bool vista, const std::wstring& environment, std::vector<InventoryEntry>& out) {
    auto drivers = spooler.enumPrinterDrivers(environment, vista ? 8 : 6);
    if (!drivers.ok()) return;
    out.reserve(out.size() + drivers.value.size());
    for (auto& d : drivers.value)
        out.push_back(InventoryEntry{{}, std::move(d.name), vista ? std::move(d.infPath) : std::wstring(), environment});
}

std::vector<InventoryEntry> readDrivers(Spooler& spooler, SystemInfo& system, bool vista) {
    std::vector<InventoryEntry> out;
    readDrivers(spooler, vista, nativeDriverEnvironment(system), out);
    return out;
}

}  // namespace

void listInstalledDrivers(Spooler& spooler, SystemInfo& system, std::vector<InventoryEntry>& list) {
    list.clear();
    const bool vista = IsVistaOrLater(system);
    // An older 32-bit installer registered its drivers in "Windows NT x86"
    // even on a 64-bit system, so every environment is read; one that the
    // spooler does not know (1805) simply lists nothing.
    const std::wstring native = nativeDriverEnvironment(system);
    readDrivers(spooler, vista, native, list);
    if (native.empty()) return;  // an unknown processor: the spooler's default only
    for (const std::uint16_t architecture : {arch::kX86, arch::kAmd64, arch::kIa64, arch::kArm64}) {
        const std::wstring environment = driverEnvironmentFor(architecture);
        if (environment != native) readDrivers(spooler, vista, environment, list);
    }
}

void listInstalledPrinters(Spooler& spooler, SystemInfo& system, std::vector<InventoryEntry>& list) {
    list.clear();
    const bool vista = IsVistaOrLater(system);
    // Driver name -> INF path of the first driver of that name; the lookup
    // stays linear in printers plus drivers.
    std::unordered_map<std::wstring, std::wstring> infByDriver;
    if (vista) {
        for (auto& d : readDrivers(spooler, system, true))
            infByDriver.emplace(std::move(d.driverName), std::move(d.infPath));
    }
    auto printers = spooler.enumPrinters(kLocalAndConnections);
    if (!printers.ok()) return;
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
}

bool printerExists(Spooler& spooler, std::wstring_view printerName) {
    const auto printers = spooler.enumPrinters(kAllPrinters);
    if (!printers.ok()) return false;
    for (const auto& p : printers.value)
        if (p.printerName == printerName) return true;
    return false;
}

bool driverExists(Spooler& spooler, SystemInfo& system, std::wstring_view driverName) {
    const auto drivers = spooler.enumPrinterDrivers(nativeDriverEnvironment(system), 1);
    if (!drivers.ok()) return false;
    for (const auto& d : drivers.value)
        if (equalsNoCase(d.name, driverName)) return true;
    return false;
}

void setPrinterPort(Spooler& spooler, std::wstring_view printerName, std::wstring_view portName) {
    std::unique_ptr<PrinterHandle> printer;
    if (spooler.openPrinter(printerName, spool::kPrinterAllAccess, printer) != err::kSuccess) return;
    auto info = printer->getInfo2();
    if (!info.ok()) return;
    info.value.portName = std::wstring(portName);
    // The outcome is not examined: the install step reports success either way.
    (void)printer->setInfo2(info.value);
}

Result<std::wstring> getDriverDirectory(Spooler& spooler, SystemInfo& system) {
    auto directory = spooler.printerDriverDirectory(nativeDriverEnvironment(system));
    if (!directory.ok()) return Result<std::wstring>::failure(directory.error);
    if (directory.value.empty()) return Result<std::wstring>::failure(err::kPathNotFound);
    return Result<std::wstring>::success(directory.value + L"\\");
}

}  // namespace pos

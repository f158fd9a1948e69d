// The settings page's port list as the system gives it, and the rule that
// picks the row a rebuilt list selects (by name or by kind).
#include "app/app_context.h"
#include "catalog/known_receipt_printers.h"
#include "ports/port_inventory.h"
#include "spooler/inventory.h"
#include "spooler/spooler_service.h"
#include "sysinfo/system_facts.h"

namespace pos {
namespace {

// Searches from the end, so among rows with the same name the last one wins; -1 when no row
// matches.
int lastNamed(const std::vector<PortEntry>& ports, std::wstring_view name) {
    for (std::size_t i = ports.size(); i-- > 0;)
        if (ports[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns the index of the first row the predicate accepts, or -1. The captureless lambdas of
// choosePortRow convert to this function pointer.
int firstWhere(const std::vector<PortEntry>& ports, bool (*match)(const PortEntry&)) {
    for (std::size_t i = 0; i < ports.size(); ++i)
        if (match(ports[i])) return static_cast<int>(i);
    return -1;
}

}  // namespace

// A name to select outranks the preference. When nothing matches, row 0 is taken, so any non-empty
// list yields a valid row. Example: preference Network with the only network port at index 2 gives
// 2; with no network port it gives 0.
int choosePortRow(const std::vector<PortEntry>& ports, PortPreference preference, std::wstring_view nameToSelect,
                  std::wstring_view currentPortName) {
    if (ports.empty()) return -1;
    int row = -1;
    if (!nameToSelect.empty()) {
        row = lastNamed(ports, nameToSelect);
    } else {
        switch (preference) {
            case PortPreference::UsbReceiptPrinter:
                row = firstWhere(ports, [](const PortEntry& p) {
                    return p.kind == PortKind::Usb && isKnownReceiptPrinter(p.vendorId, p.productId);
                });
                break;
            case PortPreference::Network:
                row = firstWhere(ports, [](const PortEntry& p) { return p.kind == PortKind::Network; });
                break;
            case PortPreference::Serial:
                row = firstWhere(ports, [](const PortEntry& p) { return p.kind == PortKind::Serial; });
                break;
            // Any other preference keeps the row of the current port name.
            default:
                row = lastNamed(ports, currentPortName);
                break;
        }
    }
    return row < 0 ? 0 : row;
}

// A stopped spooler lists no ports; starting a running one does nothing.
void AppContext::ensureSpoolerRunning() { (void)startSpooler(platform().serviceControl, platform().clock); }

void AppContext::refreshInstalledDrivers() { listInstalledDrivers(platform().spooler, platform().system, installedDrivers); }

bool AppContext::runsUnderWow64() { return IsRunningUnderWow64(platform().system); }

// The read's completion clears the job id first, so a later startUsbPrinterRead starts a new read.
// ListPorts then fills ports from the spooler and the records read.
void AppContext::usbPrintersRead(const std::vector<UsbPrinterRecord>& printers) {
    usbReadJob_ = JobRunner::kNoJob;
    ListPorts(platform().spoolerPorts, printers, ports);
}

}  // namespace pos

// What the local print spooler holds: its printers and drivers, whether a
// printer or driver name is taken, where driver files go, and moving a
// printer to another port. No state of its own; callers keep the lists.
//
// Driver calls name the native processor's environment (driver_environment.h),
// so a 32-bit process on a 64-bit system sees the drivers its printers use.
// The system information gives the processor (for the environment) and the
// Windows version (for the driver records' level).
// Name comparisons: printer names exactly; driver names ignoring case in
// driverExists, exactly when a printer looks up its driver's INF path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/service_control.h"
#include "platform/spooler.h"
#include "platform/system_info.h"
#include "spooler/inventory_entry.h"

namespace pos {

// Clears the list and fills it with the installed drivers of every
// environment the spooler knows (the native one first, then x86, x64, IA64
// and ARM64), each in the spooler's order, with its environment and, on
// Vista or later, its INF path (names only before). 0, or the error of the
// first environment that could not be read (one the spooler does not know
// lists nothing and is no error); the list then holds what was read.
Win32Error listInstalledDrivers(Spooler& spooler, SystemInfo& system, std::vector<InventoryEntry>& list);
// Clears the list and fills it with the local printers and connections, each
// with its driver's name and, on Vista or later, the INF path of the first
// installed driver of exactly that name. 0, or the error of the read that
// failed (the list is then empty).
Win32Error listInstalledPrinters(Spooler& spooler, SystemInfo& system, std::vector<InventoryEntry>& list);
// What reading the lists for a removal uses: a spooler that answers nothing
// is started once through the service manager.
struct InventoryServices {
    Spooler& spooler;
    SystemInfo& system;
    ServiceControl& serviceControl;
    Clock& clock;
};
// Both lists, for a removal that must know what is installed. A spooler
// that does not answer (1722: it is stopped) is started once and asked
// again. 0, or the error of the read that still failed: a removal must not
// take an unread list for an empty one.
[[nodiscard]] Win32Error readInstalledLists(const InventoryServices& os, std::vector<InventoryEntry>& drivers,
                                            std::vector<InventoryEntry>& printers);
// Is there a local printer or a connection of that name (any letter case,
// as the spooler compares)? A list that cannot be read answers no: the
// spooler's own refusal of the name then says why.
[[nodiscard]] bool printerExists(Spooler& spooler, std::wstring_view printerName);
// Is a driver of that name (ignoring case) installed?
[[nodiscard]] bool driverExists(Spooler& spooler, SystemInfo& system, std::wstring_view driverName);
// Moves an existing printer to another port: 0, or the error of the open,
// the read or the change that failed (the printer then stays as it was).
[[nodiscard]] Win32Error setPrinterPort(Spooler& spooler, std::wstring_view printerName, std::wstring_view portName);
// The spooler's driver directory with one backslash appended; on failure an
// empty value and the spooler's error.
[[nodiscard]] Result<std::wstring> getDriverDirectory(Spooler& spooler, SystemInfo& system);

}  // namespace pos

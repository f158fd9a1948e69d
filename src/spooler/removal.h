// Removal of a model's old printers and drivers: which ones (chosen on the
// UI thread when the install job starts) and the removal itself (on the
// install worker).
#pragma once

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/install_log.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/service_control.h"
#include "platform/spooler.h"
#include "platform/system_info.h"
#include "spooler/inventory_entry.h"

namespace pos {

// Whether a printer of the list is a connection to another machine's shared
// queue ("\\server\queue", as EnumPrintersW names it under
// PRINTER_ENUM_CONNECTIONS): a local printer's name holds no backslash.
[[nodiscard]] bool isPrinterConnection(std::wstring_view printerName);

// Fills the lists afresh: every installed driver whose name contains the
// model's driver name (any letter case), and every printer that uses such a
// driver. An empty driver name selects nothing.
void SelectOldDrivers(const std::wstring& modelDriverName, const std::vector<InventoryEntry>& installedDrivers,
                      const std::vector<InventoryEntry>& installedPrinters,
                      std::set<std::wstring>& driversToDelete, std::list<std::wstring>& printersToDelete);

// What a removal left: whether anything failed, and whether a driver or
// package was still in use (a restart lets it go).
struct RemovalOutcome {
    bool failed = false;
    bool restartNeeded = false;
};

// What a removal uses: the spooler, the system information (the native
// environment, Vista or later), the service manager that restarts the
// spooler and the clock for the pauses between steps.
struct RemovalServices {
    Spooler& spooler;
    SystemInfo& system;
    ServiceControl& serviceControl;
    Clock& clock;
    Registry& registry;  // where the services stopped with the spooler are kept until they run again
};

// Deletes the printers (a connection to another machine's queue by removing
// the connection, never the queue on its server), then (after restarting the spooler, so that it lets
// go of their files) the drivers of driversToDelete that are installed under
// exactly that name, in every environment the list shows them in (the
// native one first), each with its package from Vista on. Every step is a
// line of the log; a driver outside the native environment is named with
// its environment in parentheses. A failure is logged in red with the
// system's reason and the run goes on. A spooler that was asked to stop is
// started again even when its stop was not seen to end, and the services
// that depend on it and ran before are started after it; one that does not
// run again is a failure. `listError` is the error of reading the installed
// printers and drivers the lists were chosen from (0: read): a list that
// could not be read is a failure, told first. Ends with an empty line.
RemovalOutcome RemoveOldDrivers(const RemovalServices& os, const std::list<std::wstring>& printersToDelete,
                                const std::set<std::wstring>& driversToDelete,
                                const std::vector<InventoryEntry>& installedDrivers, InstallLog& log,
                                Win32Error listError = err::kSuccess);

// Starts the services an earlier run stopped with the spooler and was cut
// before it started them again (kept in the registry), as a run without a
// removal of its own mends them. True when none is left stopped.
bool StartServicesLeftStopped(const RemovalServices& os, InstallLog& log);

}  // namespace pos

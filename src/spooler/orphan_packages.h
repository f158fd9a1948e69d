// Driver packages of a model that no driver uses any more: a run cut
// between a driver's delete and its package's leaves the package in the
// driver store, and no later list of drivers names it. They are found by
// the model's INF name among the store's folders
// ("<system>\DriverStore\FileRepository\<inf>_<arch>_<hash>\<inf>") and
// deleted when no driver of any environment comes from them.
#pragma once

#include <string_view>
#include <vector>

#include "base/install_log.h"
#include "platform/file_system.h"
#include "platform/spooler.h"
#include "platform/system_info.h"
#include "spooler/inventory_entry.h"
#include "spooler/removal.h"

namespace pos {

struct OrphanPackageServices {
    Spooler& spooler;
    SystemInfo& system;
    FileSystem& fileSystem;
};

// Deletes the model's packages that no installed driver uses and that no
// driver of `known` came from (the drivers listed when this run began: their
// packages are the removal's own to delete, or to fail on), each logged
// as the removal logs a package ("Start deleting package", then success or
// the red failure with the system's reason). Nothing is deleted, and
// nothing logged, when the store holds none or the drivers cannot be read
// (a package that looks unused might then be in use). Before Vista there is
// no driver store: nothing to do.
RemovalOutcome RemoveOrphanDriverPackages(const OrphanPackageServices& os, std::wstring_view infName,
                                          const std::vector<InventoryEntry>& known, InstallLog& log);

}  // namespace pos

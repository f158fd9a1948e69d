// What an install job reads, copied on the UI thread when it starts: the
// user's choices, the chosen model's driver set, the removal lists and the
// installed drivers. The job works on its copy, so nothing the UI does while
// it runs changes what it installs.
#pragma once

#include <list>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "catalog/model_driver_set.h"
#include "engine/install_settings.h"
#include "platform/owner_window.h"
#include "platform/win32_error.h"
#include "spooler/inventory_entry.h"

namespace pos {

struct InstallPlan {
    InstallSettings settings;
    std::optional<ModelDriverSet> driverSet;  // the set of settings.modelId, when there is one
    std::list<std::wstring> printersToDelete;
    std::set<std::wstring> driversToDelete;
    std::vector<InventoryEntry> installedDrivers;
    Win32Error inventoryError = 0;  // reading the installed printers and drivers failed with this error
    OwnerWindow mainWindow;  // owner of the windows the job opens
};

}  // namespace pos

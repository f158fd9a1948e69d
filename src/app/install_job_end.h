// What an install job hands back when it ends: the printer it named and the
// removal lists it emptied. The worker sends it with msg::kInstallEnded; the
// main window stores it in the context on the UI thread.
#pragma once

#include <list>
#include <map>
#include <set>
#include <string>

#include "engine/install_result.h"

namespace pos {

struct InstallJobEnd {
    InstallResult result;
    std::wstring printerName;
    std::list<std::wstring> printersToDelete;
    std::set<std::wstring> driversToDelete;
};

}  // namespace pos

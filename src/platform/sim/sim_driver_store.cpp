#include "platform/sim/sim_driver_store.h"

#include <algorithm>

#include "base/text.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

bool inStore(std::wstring_view infPath) {
    return toLowerAscii(infPath).find(L"\\driverstore\\filerepository\\") != std::wstring::npos;
}

}  // namespace

void addStorePackage(SimMachine& m, std::wstring_view infPath) {
    if (!inStore(infPath)) return;
    std::lock_guard lock(m.mutex);
    if (simFileContent(m, infPath)) return;
    const std::string text = "; the driver package's setup information\r\n";
    addSimFile(m, infPath, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void removeStorePackage(SimMachine& m, std::wstring_view infPath) {
    if (!inStore(infPath)) return;
    std::lock_guard lock(m.mutex);
    const std::wstring path(infPath);
    const std::wstring folder = toLowerAscii(path.substr(0, path.find_last_of(L'\\')));
    auto& nodes = m.files.nodes;
    for (auto it = nodes.lower_bound(folder); it != nodes.end();) {
        const bool below = it->first == folder ||
                           (it->first.size() > folder.size() && it->first.compare(0, folder.size(), folder) == 0 &&
                            it->first[folder.size()] == L'\\');
        if (!below) break;
        it = nodes.erase(it);
    }
}

}  // namespace pos::sim

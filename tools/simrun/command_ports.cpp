// simrun ports: the port list as the settings page's port combo holds it.
#include <cwchar>

#include "base/text.h"
#include "ports/port_inventory.h"
#include "simrun_support.h"

namespace pos::simrun {

// One port a line: kind number, name, address, device name, TCP port, vendor
// and product id. Shared with "simrun addport".
std::wstring portLine(const PortEntry& e) {
    wchar_t ids[32];
    std::swprintf(ids, 32, L"0x%04X | 0x%04X", e.vendorId, e.productId);
    return decimal(static_cast<std::int32_t>(e.kind)) + L" | " + e.name + L" | " + e.address + L" | " + e.deviceName +
           L" | " + decimal(e.tcpPort) + L" | " + ids;
}

namespace {

int runPorts(const Args& args) {
    auto machine = loadMachine(args);
    if (!machine) return 2;
    std::vector<PortEntry> list;
    Platform& platform = machine->platform();
    ListPorts(platform.spoolerPorts, {platform.deviceSetup, platform.registry}, list);
    printLine(L"kind | name | address | device | tcp port | vendor | product");
    for (const auto& e : list) printLine(portLine(e));
    return 0;
}

const CommandRegistration kPorts{{"ports", "the port list as the port combo holds it",
                                  "simrun ports --machine FILE", runPorts, {"machine"}}};

}  // namespace
}  // namespace pos::simrun

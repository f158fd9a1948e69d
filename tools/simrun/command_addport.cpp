// simrun addport: adds a Standard TCP/IP port as the add-network-port popup
// does, then prints the result and the new port list.
#include <cstdlib>

#include "base/text.h"
#include "ports/network_ports.h"
#include "ports/port_inventory.h"
#include "simrun_support.h"

namespace pos::simrun {

std::wstring portLine(const PortEntry& e);  // command_ports.cpp

namespace {

// The port text read as a decimal number; text that is no number gives 0.
std::uint32_t portNumber(const std::string& text) {
    return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

int runAddPort(const Args& args) {
    auto machine = loadMachine(args);
    if (!machine) return 2;
    const auto name = args.get("name");
    const auto address = args.get("address");
    if (!name || !address) {
        printError(L"simrun addport: --name and --address are required");
        return 2;
    }
    Platform& platform = machine->platform();
    const std::wstring portName = utf8ToWide(*name);
    if (PortExists(platform.spoolerPorts, portName)) {
        printLine(L"result: exists");
    } else {
        const bool added = AddNetworkPort(platform.spoolerPorts, portName, utf8ToWide(*address),
                                          portNumber(args.get("port").value_or("9100")));
        printLine(added ? L"result: added" : L"result: failed");
    }
    std::vector<PortEntry> list;
    ListPorts(platform.spoolerPorts, {platform.deviceSetup, platform.registry}, list);
    printLine(L"kind | name | address | device | tcp port | vendor | product");
    for (const auto& e : list) printLine(portLine(e));
    return 0;
}

const CommandRegistration kAddPort{{"addport", "adds a Standard TCP/IP port and prints the new port list",
                                    "simrun addport --machine FILE --name N --address A [--port P]", runAddPort,
                                    {"machine", "name", "address", "port"}}};

}  // namespace
}  // namespace pos::simrun

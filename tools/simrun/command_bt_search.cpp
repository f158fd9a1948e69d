// simrun bt-search: the Bluetooth printers a search finds on a machine, as
// the search popup lists them.
#include "base/text.h"
#include "devices/bluetooth_address.h"
#include "devices/bluetooth_search.h"
#include "simrun_support.h"

namespace pos::simrun {

namespace {

// Returns 2 only when the machine cannot be loaded; each other path ends with exit code 0.
int runBtSearch(const Args& args) {
    auto machine = loadMachine(args);
    if (!machine) return 2;
    tk::ResourceManager resources;
    (void)loadSkinLanguage(resources, 1033);
    Bluetooth& bluetooth = machine->platform().bluetooth;
    // A machine without an adapter is an expected outcome: the localized tip text is printed and
    // the command still exits 0 without searching.
    if (!HasBluetoothAdapter(bluetooth)) {
        printLine(resources.getText(L"tip.blueadaptererror"));
        return 0;
    }
    const auto printers = SearchBluetoothPrinters(bluetooth);
    // Each printer gets one line, its name, two spaces, then its address; a count line follows,
    // printed even when it is zero.
    for (const auto& p : printers) printLine(p.name + L"  " + FormatBluetoothAddress(p.address, true));
    printLine(L"printers found: " + decimal(static_cast<std::int64_t>(printers.size())));
    return 0;
}

const CommandRegistration kBtSearch{{"bt-search", "Bluetooth printers in range of a machine",
                                     "simrun bt-search --machine FILE", runBtSearch, {"machine"}}};

}  // namespace
}  // namespace pos::simrun

// simrun connect: the network connection test of the add-network-port popup,
// for real, and the message it shows.
#include "base/text.h"
#include "i18n/language_entry.h"
#include "output/connection_test.h"
#include "platform/sim/sim_machine.h"
#include "simrun_support.h"

namespace pos::simrun {

namespace {

int runConnect(const Args& args) {
    const auto address = args.get("address");
    const auto port = args.get("port");
    if (!address || !port) {
        printError(L"simrun connect: needs --address A and --port P");
        return 2;
    }
    sim::SimMachine machine;  // its sockets are the system's own
    tk::ResourceManager resources;
    const auto lang = args.get("lang");
    (void)loadSkinLanguage(resources, lang && *lang == "2052" ? kLangChinese : kLangEnglish);

    const ConnectionTestAnswer answer =
        TryNetworkConnection(utf8ToWide(*address), utf8ToWide(*port), machine.platform().sockets);
    printLine(L"message: " + connectionTestSentence(answer, [&](std::wstring_view id) { return resources.getText(id); }));
    return 0;
}

const CommandRegistration kConnect{{"connect", "tests whether a printer answers at a TCP address and port",
                                    "simrun connect --address A --port P [--lang 2052|1033]", runConnect,
                                    {"address", "port", "lang"}}};

}  // namespace
}  // namespace pos::simrun

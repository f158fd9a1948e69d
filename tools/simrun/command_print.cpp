// simrun print: builds a model's test page or self-test, sends it to one of
// the machine's ports as the port page does, and prints what the device
// received and what the printer answered to the status requests that
// followed. A network port is connected to for real: at its configured
// address, or at a printer the runner plays on 127.0.0.1 when the scenario
// lists a <netprinter> for the port.
#include <chrono>
#include <cstdlib>
#include <cstdio>

#include "app/app_context.h"
#include "base/text.h"
#include "output/status_readback.h"
#include "platform/sim/sim_network_printer.h"
#include "ports/port_inventory.h"
#include "simrun_support.h"
#include "toolkit/headless/recording_message_boxes.h"
#include "ui/window_messages.h"

namespace pos::simrun {

namespace {

// The network printer the scenario puts behind a network port; null when none.
std::unique_ptr<sim::SimLoopbackPrinter> startNetworkPrinter(sim::SimMachine& machine, const PortEntry& port) {
    if (port.kind != PortKind::Network) return nullptr;
    return sim::startScenarioNetworkPrinter(machine, port.name);
}

void printHex(const std::vector<std::uint8_t>& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        std::wstring line;
        for (std::size_t i = at; i < bytes.size() && i < at + 16; ++i) {
            if (i > at) line += L' ';
            line += static_cast<wchar_t>(kDigits[bytes[i] >> 4]);
            line += static_cast<wchar_t>(kDigits[bytes[i] & 15]);
        }
        printLine(line);
    }
}

int runPrint(const Args& args) {
    const auto model = args.get("model");
    const auto doc = args.get("doc");
    const auto portName = args.get("port");
    if (!model || !doc || !portName || (*doc != "test" && *doc != "self")) {
        printError(L"simrun print: needs --model N, --doc test|self and --port NAME");
        return 2;
    }
    auto machine = loadMachine(args);
    if (!machine) return 2;

    tk::ResourceManager resources;
    AppContext context(AppServices{machine->platform(), resources, kWindowMessageView});
    context.languages.emplace(kLangChinese, LanguageEntry{kLangChinese, L"lan_cn.xml"});
    context.languages.emplace(kLangEnglish, LanguageEntry{kLangEnglish, L"lan_en.xml"});
    if (const auto lang = args.get("lang"))
        context.languageId = static_cast<LangId>(std::atoi(lang->c_str()));
    else
        (void)context.defaultLanguage();
    (void)loadSkinLanguage(resources, context.languageId == kLangChinese ? kLangChinese : kLangEnglish);
    context.settings.listModelId = std::atoi(model->c_str());

    Platform& platform = machine->platform();
    ListPorts(platform.spoolerPorts, {platform.deviceSetup, platform.registry}, context.ports);
    const std::wstring wantedPort = utf8ToWide(*portName);
    int selected = -1;
    for (std::size_t i = 0; i < context.ports.size(); ++i)
        if (context.ports[i].name == wantedPort) selected = static_cast<int>(i);
    if (selected < 0) {
        printError(L"simrun print: the machine offers no port named " + wantedPort);
        return 1;
    }
    const PortEntry& port = context.ports[static_cast<std::size_t>(selected)];
    printLine(L"port: " + port.name + L" (" + std::wstring(portKindName(port.kind, L"unclassified")) + L")");

    const auto networkPrinter = startNetworkPrinter(*machine, port);

    tk::RecordingMessageBoxes boxes;
    auto sent = *doc == "test" ? context.buildTestDocument(selected, boxes) : context.buildSelfTest(selected, boxes);
    printLine(L"document: " + decimal(static_cast<std::int64_t>(context.testData.size())) + L" bytes");
    const bool ok = waitForSuccess(sent, std::chrono::seconds(30));
    if (!sent || !sent->finished()) {
        printError(L"simrun print: the send did not end");
        return 1;
    }
    std::fflush(stdout);
    printLine(ok ? L"result: sent" : L"result: failed");
    for (const auto& box : boxes.shown()) printLine(L"message: " + box.text);

    std::lock_guard lock(machine->mutex);
    for (const auto& device : machine->deviceIo.devices) {
        if (device.received.empty()) continue;
        printLine(L"received by " + device.path + L": " +
                  decimal(static_cast<std::int64_t>(device.received.size())) + L" bytes");
        printHex(device.received);
        if (device.answered.empty()) continue;
        printLine(L"answered by " + device.path + L":");
        printHex(device.answered);
    }
    if (networkPrinter) {
        // The print's connection, and the status request's when the model
        // has one: the job has closed both; wait until the printer saw it.
        const std::size_t expected = statusQueryOfModel(context.settings.listModelId) == StatusQuery::None ? 1 : 2;
        int n = 0;
        for (const auto& c : networkPrinter->connections(expected, 5000)) {
            printLine(L"received by the network printer, connection " + decimal(++n) + L": " +
                      decimal(static_cast<std::int64_t>(c.received.size())) + L" bytes");
            printHex(c.received);
            if (c.answered.empty()) continue;
            printLine(L"answered:");
            printHex(c.answered);
        }
    }
    return 0;
}

const CommandRegistration kPrint{
    {"print", "sends a model's test page or self-test to a port and shows the bytes",
     "simrun print --machine FILE --model N --doc test|self --port NAME [--lang 2052|1033]", runPrint,
     {"machine", "model", "doc", "port", "lang"}}};

}  // namespace
}  // namespace pos::simrun

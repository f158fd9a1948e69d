// simrun bt-pair: pairs a Bluetooth printer found by a search, as the
// progress popup runs it: each information line, then the port name the
// settings page receives.
#include <cstdio>

#include "app/app_context.h"
#include "base/text.h"
#include "devices/bluetooth_address.h"
#include "devices/bluetooth_pairing.h"
#include "ports/bluetooth_port_lookup.h"
#include "devices/bluetooth_search.h"
#include "devices/bluetooth_settings.h"
#include "platform/sim/sim_bluetooth_ports.h"
#include "simrun_support.h"
#include "ui/window_messages.h"

namespace pos::simrun {

namespace {

// Prints each line as the information box would hold it, one per output
// line (the system texts' own line breaks folded away).
class PrintingProgress final : public PairingProgress {
public:
    void addInfoLine(const std::wstring& text) override {
        std::wstring line;
        for (wchar_t c : text)
            if (c != L'\r' && c != L'\n') line += c;
        printLine(L"> " + line);
    }
    void storePort(const std::wstring&) override {}
    void close() override { printLine(L"(progress popup closed)"); }
};

std::wstring addressDigits(std::wstring_view text) {
    std::wstring digits;
    for (wchar_t c : text)
        if (c != L'-' && c != L':') digits += c;
    return digits;
}

int runBtPair(const Args& args) {
    const auto address = args.get("address");
    if (!address) {
        std::fprintf(stderr, "simrun bt-pair: --address is required\n");
        return 2;
    }
    auto machine = loadMachine(args);
    if (!machine) return 2;
    tk::ResourceManager resources;
    (void)loadSkinLanguage(resources, 1033);
    AppContext app(AppServices{machine->platform(), resources, kWindowMessageView});
    app.languageId = 1033;

    const std::wstring wanted = addressDigits(utf8ToWide(*address));
    auto job = std::make_shared<BluetoothPairingJob>();
    bool found = false;
    for (const auto& p : SearchBluetoothPrinters(machine->platform().bluetooth)) {
        if (equalsNoCase(FormatBluetoothAddress(p.address, false), wanted)) {
            job->device = p;
            found = true;
            break;
        }
    }
    if (!found) {
        printLine(L"no printer with address " + wanted + L" in range");
        return 0;
    }
    const auto pin = args.get("pin");
    job->pin = pin ? utf8ToWide(*pin) : std::wstring(kDefaultBluetoothPin);
    job->progress = std::make_shared<PrintingProgress>();
    // Each look-up brings the device's virtual COM port nearer; the system's
    // look-up then finds it in the device tree.
    sim::SimMachine& m = *machine;
    job->findSerialPort = [&m, lookup = systemSerialPortLookup(m.platform().deviceSetup)](std::wstring_view addressText,
                                                                               std::wstring& port) {
        sim::noteBluetoothPortLookup(m, addressText);
        return lookup(addressText, port);
    };
    RunBluetoothPairing(app.pairingServices(), *job);
    if (job->serialPort.empty()) {
        printLine(L"port: (none)");
    } else {
        printLine(L"port: " + BluetoothPortForSettings(job->serialPort));
        printLine(L"address: " + FormatBluetoothAddress(job->device.address, false));
    }
    printLine(L"waited: " + decimal(static_cast<std::int64_t>(m.clock.sleptMilliseconds)) + L" ms");
    return 0;
}

const CommandRegistration kBtPair{{"bt-pair", "pairs a Bluetooth printer and finds its serial port",
                                   "simrun bt-pair --machine FILE --address 001B105A3C0F [--pin 8767]", runBtPair,
                                   {"machine", "address", "pin"}}};

}  // namespace
}  // namespace pos::simrun

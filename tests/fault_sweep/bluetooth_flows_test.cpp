// The Bluetooth search and the pairing with every platform call failing once.
#include <gtest/gtest.h>

#include <algorithm>

#include "../devices/bluetooth_test_support.h"
#include "base/text.h"
#include "devices/bluetooth_pairing.h"
#include "devices/bluetooth_search.h"
#include "devices/bluetooth_settings.h"
#include "fault_sweep.h"
#include "platform/error_text.h"
#include "platform/sim/scenario_file.h"
#include "ports/bluetooth_port_lookup.h"

namespace pos::sweep {
namespace {

// The receipt printer of bt-office.xml with the serial port the system gives
// it once paired, as the device installer lists it, so that the pairing
// finds it through the system's own look-up.
constexpr const char* kPairedPrinter = R"xml(<machine>
  <bluetooth radios="1">
    <device name="RPP02N" address="00-1B-10-5A-3C-0F" cod="0x40680" pin="8767"/>
  </bluetooth>
  <devices>
    <comport instance="BTHENUM\{00001101-0000-1000-8000-00805F9B34FB}_LOCALMFG&amp;0002\7&amp;2C1F3A&amp;0&amp;001B105A3C0F_C00000000"
             portname="COM5"/>
  </devices>
</machine>)xml";

struct BluetoothWorld : test::BluetoothFixture {
    explicit BluetoothWorld(bool paired) {
        std::wstring error;
        const bool loaded = paired ? sim::loadScenario(machine, kPairedPrinter, ".", error)
                                   : sim::loadScenarioFile(machine, std::string(POS_SCENARIO_DIR) + "/bt-office.xml", error);
        EXPECT_TRUE(loaded) << wideToUtf8(error);
    }
    using BluetoothFixture::app;
    using BluetoothFixture::machine;
    using BluetoothFixture::resources;
    BluetoothDiscovery discovery;
    bool adapter = false;
    int finishedCalls = 0;
    std::shared_ptr<test::RecordingProgress> progress = std::make_shared<test::RecordingProgress>();
    BluetoothPairingJob job;
};

std::vector<std::wstring> names(const std::vector<BluetoothDeviceInfo>& devices) {
    std::vector<std::wstring> out;
    for (const auto& d : devices) out.push_back(d.name);
    return out;
}

TEST(FaultSweep, BluetoothSearch) {
    static std::vector<std::wstring> good;
    Flow<BluetoothWorld> flow;
    flow.name = "Bluetooth search";
    flow.make = [] { return std::make_unique<BluetoothWorld>(false); };
    flow.run = [](BluetoothWorld& w) {
        // The search popup asks for a radio, then searches.
        w.adapter = HasBluetoothAdapter(w.machine.platform().bluetooth);
        if (!w.adapter) return;
        const auto generation = BeginBluetoothSearch(w.discovery);
        ASSERT_TRUE(generation);
        RunBluetoothSearch(w.machine.platform().bluetooth, w.discovery, *generation, [&w] { ++w.finishedCalls; });
    };
    flow.check = [](BluetoothWorld& w, const Injection* injection) {
        const auto found = names(w.discovery.devices());
        if (!injection) {
            good = found;
            EXPECT_TRUE(w.adapter);
            EXPECT_FALSE(good.empty());
        }
        if (w.adapter) {
            EXPECT_EQ(w.finishedCalls, 1) << "the popup hears of the search's end once";
        }
        for (const auto& n : found) {
            EXPECT_NE(std::find(good.begin(), good.end(), n), good.end()) << wideToUtf8(n);
        }
    };
    flow.machine = [](BluetoothWorld& w) -> sim::SimMachine& { return w.machine; };
    runSweep(flow);
}

TEST(FaultSweep, BluetoothPairing) {
    Flow<BluetoothWorld> flow;
    flow.name = "Bluetooth pairing";
    flow.make = [] {
        auto w = std::make_unique<BluetoothWorld>(true);
        const auto& printer = w->machine.bluetooth.devices.at(0);
        w->job.pin = std::wstring(kDefaultBluetoothPin);
        w->job.device = printer.info;
        w->job.progress = w->progress;
        w->job.findSerialPort = systemSerialPortLookup(w->machine.platform().deviceSetup);
        return w;
    };
    flow.run = [](BluetoothWorld& w) { RunBluetoothPairing(w.app.pairingServices(), w.job); };
    flow.check = [](BluetoothWorld& w, const Injection* injection) {
        const auto lines = w.progress->lines();
        ASSERT_FALSE(lines.empty());
        if (!injection) {
            EXPECT_EQ(w.job.serialPort, L"COM5");
        }
        if (!w.job.serialPort.empty()) {
            // Success only with the port the system made, handed on and the popup closed.
            EXPECT_EQ(w.job.serialPort, L"COM5");
            EXPECT_EQ(w.progress->port(), L"COM5");
            EXPECT_EQ(w.progress->closes(), 1);
            return;
        }
        EXPECT_EQ(w.progress->closes(), 0);
        const std::wstring& last = lines.back();
        const auto text = [&](const wchar_t* id) { return w.resources.getText(id); };
        const bool saysWhy = last.rfind(text(L"tip.pairbluetoothfail"), 0) == 0 ||
                             last == text(L"tip.bluetoothserialservicesfail") ||
                             last == text(L"tip.getbluetoothserialportfail");
        EXPECT_TRUE(saysWhy) << "the pairing ended without saying why: " << wideToUtf8(last);
        if (injection && injection->is(L"BluetoothAuthenticateDevice")) {
            EXPECT_NE(last.find(L"(" + decimal(injection->error) + L")"), std::wstring::npos) << wideToUtf8(last);
        }
    };
    flow.machine = [](BluetoothWorld& w) -> sim::SimMachine& { return w.machine; };
    runSweep(flow);
}

}  // namespace
}  // namespace pos::sweep

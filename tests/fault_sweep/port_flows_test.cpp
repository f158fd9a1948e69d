// The port page's flows with every platform call failing once: rebuilding
// the port combo, the USB walk, adding a network port and the connection test.
#include <gtest/gtest.h>

#include <algorithm>

#include "../output/loopback_peer.h"
#include "base/text.h"
#include "devices/usb_walk.h"
#include "fault_sweep.h"
#include "output/connection_test.h"
#include "platform/service_control.h"
#include "platform/sim/scenario_file.h"
#include "ports/network_ports.h"
#include "ports/port_inventory.h"
#include "sweep_world.h"
#include "ui/popups/connection_test_popup.h"
#include "wizard_world.h"

namespace pos::sweep {
namespace {

sim::SimMachine& wizardMachine(WizardWorld& w) { return w.machine; }

// The ports a good run lists; a failure may lose some, never invent one.
std::vector<std::wstring> portNames(const std::vector<PortEntry>& ports) {
    std::vector<std::wstring> names;
    for (const auto& p : ports) names.push_back(p.name);
    return names;
}

TEST(FaultSweep, FillPortCombo) {
    static std::vector<std::wstring> goodPorts;
    Flow<WizardWorld> flow;
    flow.name = "fillPortCombo";
    flow.make = [] { return std::make_unique<WizardWorld>("usb-shop-counter.xml"); };
    flow.run = [](WizardWorld& w) {
        w.window->fillPortCombo(PortPreference::UsbReceiptPrinter, L"");
        EXPECT_TRUE(w.waitForPortList());
    };
    flow.check = [](WizardWorld& w, const Injection* injection) {
        const auto names = portNames(w.context.ports);
        if (!injection) goodPorts = names;
        for (const auto& n : names) {
            EXPECT_NE(std::find(goodPorts.begin(), goodPorts.end(), n), goodPorts.end()) << "invented port " << wideToUtf8(n);
        }
        // The combo shows what the context lists, and the chosen port is one of them.
        EXPECT_EQ(w.comboRows().size(), w.context.ports.size());
        if (!names.empty()) {
            EXPECT_NE(std::find(names.begin(), names.end(), w.context.settings.portName), names.end());
        }
        // The combo is the page's only report: a port list that lost its USB
        // printers, or all ports, shows what the system gave. Nothing else is
        // owed to the user here (the page is rebuilt on the next arrival).
        EXPECT_TRUE(w.boxTexts().empty());
    };
    flow.machine = wizardMachine;
    runSweep(flow);
}

TEST(FaultSweep, FillPortComboStartingTheSpooler) {
    static std::size_t goodCount = 0;
    Flow<WizardWorld> flow;
    flow.name = "fillPortCombo, spooler stopped";
    flow.make = [] {
        auto w = std::make_unique<WizardWorld>("usb-shop-counter.xml");
        // The spooler went down while the wizard was open.
        std::lock_guard lock(w->machine.mutex);
        for (auto& s : w->machine.services.services)
            if (equalsNoCase(s.name, L"Spooler")) s.state = svc::kStopped;
        return w;
    };
    flow.run = [](WizardWorld& w) {
        w.window->fillPortCombo(PortPreference::UsbReceiptPrinter, L"");
        EXPECT_TRUE(w.waitForPortList());
    };
    flow.check = [](WizardWorld& w, const Injection* injection) {
        if (!injection) {
            goodCount = w.context.ports.size();
            EXPECT_TRUE(spoolerRunning(w.machine));
            EXPECT_GT(goodCount, 0u);
        }
        EXPECT_EQ(w.comboRows().size(), w.context.ports.size());
    };
    flow.machine = wizardMachine;
    runSweep(flow);
}

struct WalkWorld {
    sim::SimMachine machine;
    std::vector<UsbPrinterRecord> records;
};

TEST(FaultSweep, UsbWalk) {
    static std::vector<UsbPrinterRecord> good;
    Flow<WalkWorld> flow;
    flow.name = "USB walk";
    flow.make = [] {
        auto w = std::make_unique<WalkWorld>();
        std::wstring error;
        EXPECT_TRUE(sim::loadScenarioFile(w->machine, std::string(POS_SCENARIO_DIR) + "/usb-shop-counter.xml", error));
        return w;
    };
    flow.run = [](WalkWorld& w) {
        WalkUsbPrinters({w.machine.platform().deviceSetup, w.machine.platform().registry}, w.records);
    };
    flow.check = [](WalkWorld& w, const Injection* injection) {
        if (!injection) {
            good = w.records;
            EXPECT_EQ(good.size(), 3u);
            return;
        }
        // A failed call loses the printer behind it, or what the walk could
        // not read about it (its strings, its device node), never more: what
        // a record says is what a good walk says of that printer. By the
        // walk's design a printer whose device node was not matched keeps
        // its driver key as its path and "USB" + its hub port as its port
        // name, and so does one whose child node could not be read.
        for (const auto& r : w.records) {
            const auto g = std::find_if(good.begin(), good.end(),
                                        [&](const UsbPrinterRecord& x) { return x.vidPidText == r.vidPidText; });
            ASSERT_NE(g, good.end()) << "invented printer " << wideToUtf8(r.vidPidText);
            EXPECT_EQ(r.vendorId, g->vendorId);
            EXPECT_EQ(r.productId, g->productId);
            const bool nodeFound = r.devicePath == g->devicePath;
            EXPECT_TRUE(nodeFound || r.devicePath.rfind(L"{36fc9e60", 0) == 0) << wideToUtf8(r.devicePath);
            if (nodeFound && !injection->is(L"CM_Get_Device_IDW") && !r.portName.empty()) {
                EXPECT_EQ(r.portName, g->portName) << "port of " << wideToUtf8(r.vidPidText);
            }
            EXPECT_TRUE(r.printerInterfacePath.empty() || r.printerInterfacePath == g->printerInterfacePath);
        }
    };
    flow.machine = [](WalkWorld& w) -> sim::SimMachine& { return w.machine; };
    runSweep(flow);
}

TEST(FaultSweep, AddNetworkPort) {
    Flow<WizardWorld> flow;
    flow.name = "add network port";
    flow.make = [] {
        auto w = std::make_unique<WizardWorld>("usb-shop-counter.xml");
        // What the add-network-port popup does on its button, then closes with 1.
        w->dialogs.onAddNetworkPort = [world = w.get()](std::wstring& name) {
            name = L"IP_10.0.0.7";
            if (PortExists(world->machine.platform().spoolerPorts, name)) return 0;
            return AddNetworkPort(world->machine.platform().spoolerPorts, name, L"10.0.0.7", 9100) ? 1 : 0;
        };
        return w;
    };
    flow.run = [](WizardWorld& w) {
        EXPECT_TRUE(w.ui().click(L"btn_addport_net"));
        // The port list the new port goes into reads the USB printers on a
        // job: the run ends when that read has.
        EXPECT_TRUE(w.waitForPortList());
    };
    flow.check = [](WizardWorld& w, const Injection*) {
        std::lock_guard lock(w.machine.mutex);
        const auto& ports = w.machine.spoolerPorts.ports;
        const bool created = std::any_of(ports.begin(), ports.end(), [](const PortInfo2& p) { return p.name == L"IP_10.0.0.7"; });
        // Chosen only when it exists; the popup reports a refusal itself.
        if (w.context.settings.portName == L"IP_10.0.0.7") {
            EXPECT_TRUE(created);
        }
        if (created) {
            EXPECT_EQ(w.machine.spoolerPorts.tcpRecords.at(L"IP_10.0.0.7").hostAddress, L"10.0.0.7");
        }
    };
    flow.machine = wizardMachine;
    runSweep(flow);
}

struct ConnectionWorld : AppWorld {
    ConnectionWorld() : AppWorld("") {}
    std::unique_ptr<Sockets> peerSockets = makeSystemSockets();  // the printer's side, not the machine's
    test::LoopbackPeer peer{*peerSockets};
    ConnectionTestState state;
    bool connected = false;
};

TEST(FaultSweep, ConnectionTest) {
    Flow<ConnectionWorld> flow;
    flow.name = "connection test";
    flow.make = [] {
        auto w = std::make_unique<ConnectionWorld>();
        EXPECT_TRUE(w->peer.listening());
        w->state.testRunning = true;
        return w;
    };
    flow.run = [](ConnectionWorld& w) {
        const ConnectionTestAnswer answer =
            TryNetworkConnection(L"127.0.0.1", decimal(w.peer.port()), w.machine.platform().sockets);
        w.connected = ShowConnectionTestAnswer(w.state, w.boxes, w.window.handle(), answer, w.resources);
    };
    flow.check = [](ConnectionWorld& w, const Injection* injection) {
        const auto shown = w.boxes.shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, w.text(w.connected ? L"tip.connectsuccess" : L"tip.connectfail"));
        EXPECT_EQ(w.state.lastOutcome, w.connected ? 1 : 0);
        EXPECT_FALSE(w.state.testRunning);
        // Only the calls after the connection was made may fail unseen: the
        // time-outs are set for later sends, and the half-close after a
        // made connection does not undo it.
        if (injection && w.connected) {
            EXPECT_TRUE(injection->is(L"setsockopt") || injection->is(L"shutdown")) << "success despite " << injection->describe();
        }
    };
    flow.machine = [](ConnectionWorld& w) -> sim::SimMachine& { return w.machine; };
    runSweep(flow);
}

}  // namespace
}  // namespace pos::sweep

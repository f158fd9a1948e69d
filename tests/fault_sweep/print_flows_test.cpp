// A test print on each kind of port with every platform call failing once:
// the port page's handler builds the document and hands it to a send job,
// whose outcome the sweep waits for.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../output/answering_peer.h"
#include "base/text.h"
#include "fault_sweep.h"
#include "ports/port_inventory.h"
#include "sweep_world.h"

namespace pos::sweep {
namespace {

struct PrintWorld : AppWorld {
    explicit PrintWorld(const std::string& scenario) : AppWorld(scenario) {}
    std::unique_ptr<Sockets> peerSockets = makeSystemSockets();  // the printer's side, not the machine's
    // A network printer that answers every status request "ready".
    test::AnsweringPeer peer{*peerSockets, [](const test::AnsweringPeer::Request& r) {
                                 return r[0] == 0x10 && r[1] == 0x04 ? std::vector<std::uint8_t>{0x12}
                                                                      : std::vector<std::uint8_t>{};
                             }};
    std::wstring portName;
    std::wstring devicePath;  // empty for the network port
    JobOutcomePtr outcome;
};

std::vector<std::uint8_t> received(sim::SimMachine& m, const std::wstring& path) {
    std::lock_guard lock(m.mutex);
    const auto* d = m.deviceIo.find(path);
    return d ? d->received : std::vector<std::uint8_t>{};
}

Flow<PrintWorld> printFlow(const std::string& name, const std::string& scenario, const std::wstring& port,
                           const std::wstring& devicePath, int modelId) {
    Flow<PrintWorld> flow;
    flow.name = name;
    flow.make = [=] {
        auto w = std::make_unique<PrintWorld>(scenario);
        w->portName = port;
        w->devicePath = devicePath;
        w->context.settings.listModelId = modelId;
        {
            std::lock_guard lock(w->machine.mutex);
            // The paired Bluetooth printer's serial port, and the network
            // printers behind the peer on 127.0.0.1.
            if (!w->machine.deviceIo.find(L"\\\\.\\COM5")) {
                sim::SimRawDevice com5;
                com5.path = L"\\\\.\\COM5";
                w->machine.deviceIo.devices.push_back(com5);
            }
            for (auto& [portName, record] : w->machine.spoolerPorts.tcpRecords) record.portNumber = w->peer.port();
        }
        Platform& p = w->machine.platform();
        ListPorts(p.spoolerPorts, {p.deviceSetup, p.registry}, w->context.ports);
        return w;
    };
    flow.run = [](PrintWorld& w) {
        int row = -1;
        for (std::size_t i = 0; i < w.context.ports.size(); ++i) {
            if (w.context.ports[i].name == w.portName) row = static_cast<int>(i);
        }
        ASSERT_GE(row, 0) << wideToUtf8(w.portName) << " not listed";
        w.outcome = w.context.buildTestDocument(row, w.boxes);
        ASSERT_TRUE(w.outcome);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!w.outcome->finished() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    flow.check = [](PrintWorld& w, const Injection* injection) {
        ASSERT_TRUE(w.outcome && w.outcome->finished()) << "the send job did not end";
        const auto shown = w.boxes.shown();
        const std::wstring failed = w.text(L"tip.writedatafailandcheckedport");
        const bool failureBox = !shown.empty() && shown.front().text == failed;
        if (!injection) {
            EXPECT_FALSE(failureBox);
            if (!w.devicePath.empty()) {
                EXPECT_FALSE(received(w.machine, w.devicePath).empty());
            }
            return;
        }
        // The test print reports a failed send with the write-failure box
        // (its text names no system reason by design); a send that went
        // through never shows it, and the document arrived whole.
        if (failureBox) {
            EXPECT_EQ(w.outcome->state(), JobOutcome::State::Failed);
        } else {
            ASSERT_FALSE(shown.empty()) << "no box at all after " << injection->describe();
            if (!w.devicePath.empty()) {
                EXPECT_EQ(received(w.machine, w.devicePath).size() >= w.context.testData.size(), true)
                    << "send reported good, device took " << received(w.machine, w.devicePath).size() << " of "
                    << w.context.testData.size();
            }
        }
    };
    flow.machine = [](PrintWorld& w) -> sim::SimMachine& { return w.machine; };
    return flow;
}

TEST(FaultSweep, TestPrintUsb) {
    runSweep(printFlow("test print USB", "print-status.xml", L"USB001",
                       L"\\\\?\\USB#VID_0485&PID_0055#R80A1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}", 7));
}

TEST(FaultSweep, TestPrintSerial) {
    runSweep(printFlow("test print COM", "print-status.xml", L"COM3:", L"\\\\.\\COM3", 6));
}

TEST(FaultSweep, TestPrintParallel) {
    runSweep(printFlow("test print LPT", "print-ports.xml", L"LPT1:", L"LPT1:", 11));
}

TEST(FaultSweep, TestPrintNetwork) {
    runSweep(printFlow("test print TCP", "print-status.xml", L"IP_counter", L"", 6));
}

TEST(FaultSweep, TestPrintBluetoothSerial) {
    // A paired Bluetooth printer prints through its serial port over the link.
    runSweep(printFlow("test print Bluetooth", "usb-shop-counter.xml", L"COM5", L"\\\\.\\COM5", 6));
}

}  // namespace
}  // namespace pos::sweep

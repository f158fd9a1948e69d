// Each popup closed while its worker runs (connection test, network search,
// Bluetooth search, pairing): the worker stops at its next check, and
// nothing it sends afterwards reaches a window made after the popup went.
// That window is made right after the popup's, where the handle table gives
// out the freed place again, as Windows may give out a freed handle value.
// Every worker reaches its popup only through the popup window's delivery
// gate: the gate's test hook sees each delivery tried, and none gets through
// once the popup has gone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "base/delivery_gate.h"
#include "base/text.h"
#include "discovery/ipv4_range.h"
#include "output/loopback_peer.h"
#include "platform/sim/sim_network_printer.h"
#include "toolkit/headless/headless_window.h"
#include "toolkit/window/system_messages.h"
#include "ui/popups/gated_services.h"
#include "ui/popups/pop_add_net.h"
#include "ui/popups/pop_show_info.h"
#include "ui/popups/pop_show_usb.h"
#include "ui/popups/popup_fixture.h"

namespace pos {
namespace {

using tk::UiDriver;
using tk::WindowImplBase;

// A window made after the popup went: it notes every message a worker could
// send (the program's own and a close).
class LaterWindow {
public:
    LaterWindow()
        : window_([this](std::uint32_t message, std::uintptr_t, std::intptr_t) -> std::intptr_t {
              if (message >= tk::wm::kUser || message == tk::wm::kClose) heard.push_back(message);
              return 0;
          }) {}
    [[nodiscard]] tk::WindowHandle handle() const { return window_.handle(); }
    // Handles this thread's messages until the context runs no job, then
    // once more for what the last one queued.
    bool pumpUntilJobsEnd(AppContext& app) {
        const bool ended = window_.pumpUntil([&] { return !app.jobs.anyRunning(); }, std::chrono::seconds(20));
        window_.pumpPending();
        return ended;
    }

    std::vector<std::uint32_t> heard;

private:
    tk::HeadlessWindow window_;
};

// Every delivery tried through any gate while a test watches.
class WatchedDeliveries {
public:
    WatchedDeliveries() {
        {
            std::lock_guard lock(mutex());
            tried().clear();
        }
        DeliveryGate::observeForTests(&note);
    }
    ~WatchedDeliveries() { DeliveryGate::observeForTests(nullptr); }
    WatchedDeliveries(const WatchedDeliveries&) = delete;
    WatchedDeliveries& operator=(const WatchedDeliveries&) = delete;

    // How many deliveries through `gate` were tried and did (or did not) run.
    int count(const std::shared_ptr<DeliveryGate>& gate, bool delivered) const {
        std::lock_guard lock(mutex());
        int n = 0;
        for (const auto& [g, d] : tried()) n += g == gate.get() && d == delivered ? 1 : 0;
        return n;
    }

private:
    static void note(const DeliveryGate& gate, bool delivered) {
        std::lock_guard lock(mutex());
        tried().emplace_back(&gate, delivered);
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::pair<const DeliveryGate*, bool>>& tried() {
        static std::vector<std::pair<const DeliveryGate*, bool>> t;
        return t;
    }
};

class PopupClosedWhileWorking : public test::PopupFixture {
protected:
    // A network adapter on 192.168.77.0/24 with a receipt printer at .31,
    // for the network port popup's search.
    void addNetworkWithAReceiptPrinter() {
        std::lock_guard lock(machine.mutex);
        machine.deviceIo.adapters.push_back(
            Ipv4Adapter{discovery::toNetworkOrder(*discovery::parseDottedIpv4(L"192.168.77.20")), 24, true, AdapterKind::Ethernet});
        sim::SimNetworkPrinter receipt;
        receipt.address = discovery::toNetworkOrder(*discovery::parseDottedIpv4(L"192.168.77.31"));
        machine.deviceIo.networkPrinters.push_back(receipt);
    }

    WatchedDeliveries deliveries;
};

TEST_F(PopupClosedWhileWorking, ConnectionTestShowsNothingAndTellsNoLaterWindow) {
    loadScenario("usb-shop-counter.xml");
    test::GatedSockets sockets(machine.platform().sockets);
    start(nullptr, nullptr, &sockets);
    test::LoopbackPeer printer(machine.platform().sockets);
    sockets.gate.hold();
    tk::WindowHandle gone;
    std::shared_ptr<DeliveryGate> gate;
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        gone = w.handle();
        gate = w.gatedWindow().gate();
        ui.type(L"edit_portaddr", L"127.0.0.1");
        ui.type(L"edit_portnumber", decimal(printer.port()));
        ui.click(L"btn_port_testconnect");
        ASSERT_TRUE(sockets.gate.waitForArrivals(1));
        ui.click(L"btn_port_cancel");
    });
    std::wstring name;
    EXPECT_EQ(dialogs().addNetworkPort(name), 0);
    ASSERT_TRUE(gone);
    LaterWindow later;
    EXPECT_FALSE(later.handle() == gone);
    sockets.gate.release();
    ASSERT_TRUE(later.pumpUntilJobsEnd(*app));
    // The connect ended; its answer went to no box and no window: the
    // worker tried the popup's gate and found it closed.
    EXPECT_EQ(sockets.gate.arrivals(), 1);
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_TRUE(later.heard.empty());
    EXPECT_EQ(deliveries.count(gate, false), 1);
    EXPECT_EQ(deliveries.count(gate, true), 0);
}

TEST_F(PopupClosedWhileWorking, NetworkSearchEndsWithThePopupAndTellsNoLaterWindow) {
    loadScenario("usb-shop-counter.xml");
    addNetworkWithAReceiptPrinter();
    start();
    bool searching = false;
    std::shared_ptr<DeliveryGate> gate;
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        gate = w.gatedWindow().gate();
        ui.click(L"btn_port_search");
        searching = dynamic_cast<CPopAddNet&>(w).searching();
        ui.click(L"btn_port_cancel");  // while it searches
    });
    std::wstring name;
    EXPECT_EQ(dialogs().addNetworkPort(name), 0);
    EXPECT_TRUE(searching);
    LaterWindow later;
    ASSERT_TRUE(later.pumpUntilJobsEnd(*app));
    // The search ended before the popup did: what it found and its end,
    // posted to the popup, reach nobody.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    later.pumpUntilJobsEnd(*app);
    EXPECT_TRUE(later.heard.empty());
    EXPECT_TRUE(boxTexts().empty());
    // Its end was tried through the popup's gate, closed by then.
    EXPECT_GE(deliveries.count(gate, false), 1);
    EXPECT_EQ(deliveries.count(gate, true), 0);
}

TEST_F(PopupClosedWhileWorking, BluetoothSearchReportsToNoLaterWindow) {
    loadScenario("bt-office.xml");
    test::GatedBluetooth bluetooth(machine.platform().bluetooth);
    start(&bluetooth);
    bluetooth.gate.hold();
    tk::WindowHandle gone;
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        gone = w.handle();
        ui.click(L"btn_search");
        ASSERT_TRUE(bluetooth.gate.waitForArrivals(1));
        ui.click(L"closebtn");
    });
    std::wstring port;
    EXPECT_EQ(dialogs().pairBluetoothPrinter(port), 0);
    LaterWindow later;
    EXPECT_FALSE(later.handle() == gone);
    bluetooth.gate.release();
    ASSERT_TRUE(later.pumpUntilJobsEnd(*app));
    // The search's one call ended and its printers are kept for the next
    // popup, but its end went to nobody.
    EXPECT_EQ(discovery.devices().size(), 2u);
    EXPECT_FALSE(discovery.searchRunning);
    EXPECT_TRUE(later.heard.empty());
    // A send to the closed popup's handle reaches nothing either.
    EXPECT_EQ(tk::sendMessage(gone, tk::wm::kUser, 0, 0), 0);
    EXPECT_TRUE(later.heard.empty());
}

// A printer whose serial port service never switches on: the pairing retries.
TEST_F(PopupClosedWhileWorking, PairingStopsAtItsNextLookAndWritesToNoLaterWindow) {
    loadScenario("bt-service-fails.xml");
    test::GatedClock clock(machine.platform().clock);
    start(nullptr, &clock);
    int before = 0;
    tk::WindowHandle gone;
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        ui.click(L"btn_search");
        ASSERT_TRUE(ui.pumpUntil([&] { return ui.text(L"btn_search") == L"Search" && ui.rowCount(L"listex_show_ble") == 1; }));
        ui.pickRow(L"listex_show_ble", 0);
        before = clock.gate.arrivals();
        clock.gate.hold();
        tk::headless::onNextModal([&](WindowImplBase& progress) {
            UiDriver p(progress);
            gone = progress.handle();
            track(progress);
            ASSERT_TRUE(p.pumpUntil([&] { return clock.gate.arrivals() > before; }));
            p.pressKey(tk::wm::kKeyEscape);
        });
        ui.click(L"btn_connect_spp");
        ui.click(L"closebtn");
    });
    std::wstring port;
    EXPECT_EQ(dialogs().pairBluetoothPrinter(port), 0);
    LaterWindow later;
    EXPECT_FALSE(later.handle() == gone);
    clock.gate.release();
    ASSERT_TRUE(later.pumpUntilJobsEnd(*app));
    // It woke from its pause, saw the stop and asked the system nothing more.
    EXPECT_EQ(clock.gate.arrivals(), before + 1);
    {
        std::lock_guard lock(machine.mutex);
        EXPECT_EQ(machine.bluetooth.serviceCalls, 1);
    }
    EXPECT_TRUE(later.heard.empty());
    EXPECT_TRUE(port.empty());
}

// The same workers left to finish while their popups are open: each result
// comes through the popup window's gate.
TEST_F(PopupClosedWhileWorking, EveryPopupsWorkerReachesItThroughItsWindowsGate) {
    loadScenario("bt-office.xml");
    addNetworkWithAReceiptPrinter();
    start();
    std::shared_ptr<DeliveryGate> usb, network, search, pairing;
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        usb = w.gatedWindow().gate();
        auto& chooser = dynamic_cast<CPopShowUSB&>(w);
        ASSERT_TRUE(ui.pumpUntil([&] { return !chooser.reading(); }));
        ui.click(L"btn_cancel");
    });
    UsbPrinterRecord printer;
    EXPECT_EQ(dialogs().chooseUsbPrinter(printer), 0);

    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        network = w.gatedWindow().gate();
        auto& popup = dynamic_cast<CPopAddNet&>(w);
        ui.click(L"btn_port_search");
        ASSERT_TRUE(ui.pumpUntil([&] { return !popup.searching(); }));
        ASSERT_EQ(ui.rowCount(L"listex_netsearch"), 1);
        ASSERT_TRUE(ui.pickRow(L"listex_netsearch", 0));
        ASSERT_TRUE(ui.pickRow(L"listex_netsearch", 0));  // a double click tests the connection
        ASSERT_TRUE(waitForBoxes(ui, 1));
        ui.click(L"btn_port_cancel");
    });
    std::wstring name;
    EXPECT_EQ(dialogs().addNetworkPort(name), 0);

    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        search = w.gatedWindow().gate();
        ui.click(L"btn_search");
        ASSERT_TRUE(ui.pumpUntil([&] { return ui.text(L"btn_search") == L"Search" && ui.rowCount(L"listex_show_ble") == 2; }));
        ui.pickRow(L"listex_show_ble", 0);
        tk::headless::onNextModal([&](WindowImplBase& progress) {
            UiDriver p(progress);
            pairing = progress.gatedWindow().gate();
            track(progress);
            ASSERT_TRUE(p.pumpUntil([&] { return p.text(L"wordedit_showInfo").find(L"COM5") != std::wstring::npos; }));
        });
        ui.click(L"btn_connect_spp");
    });
    std::wstring port;
    EXPECT_EQ(dialogs().pairBluetoothPrinter(port), 1);
    EXPECT_EQ(port, L"COM5:");

    // The USB read's list; the network search's row, its end and the
    // connection test's answer; the Bluetooth search's end; the pairing's
    // five lines, its port and its close.
    const std::pair<std::shared_ptr<DeliveryGate>&, int> expected[] = {{usb, 1}, {network, 3}, {search, 1}, {pairing, 7}};
    for (const auto& [gate, count] : expected) {
        ASSERT_NE(gate, nullptr);
        EXPECT_FALSE(gate->isOpen());
        EXPECT_EQ(deliveries.count(gate, true), count);
        EXPECT_EQ(deliveries.count(gate, false), 0);
    }
    EXPECT_EQ(boxTexts(), std::vector<std::wstring>{L"Connection successful"});
}

}  // namespace
}  // namespace pos

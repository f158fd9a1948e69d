// Each popup closed while its worker runs (connection test, network search,
// Bluetooth search, pairing): the worker stops at its next check, and
// nothing it sends afterwards reaches a window made after the popup went.
// That window is made right after the popup's, where the handle table gives
// out the freed place again, as Windows may give out a freed handle value.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "base/text.h"
#include "discovery/ipv4_range.h"
#include "output/loopback_peer.h"
#include "platform/sim/sim_network_printer.h"
#include "toolkit/headless/headless_window.h"
#include "toolkit/window/system_messages.h"
#include "ui/popups/gated_services.h"
#include "ui/popups/pop_add_net.h"
#include "ui/popups/pop_show_info.h"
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

class PopupClosedWhileWorking : public test::PopupFixture {};

TEST_F(PopupClosedWhileWorking, ConnectionTestShowsNothingAndTellsNoLaterWindow) {
    loadScenario("usb-shop-counter.xml");
    test::GatedSockets sockets(machine.platform().sockets);
    start(nullptr, nullptr, &sockets);
    test::LoopbackPeer printer(machine.platform().sockets);
    sockets.gate.hold();
    tk::WindowHandle gone;
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        gone = w.handle();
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
    // The connect ended; its answer went to no box and no window.
    EXPECT_EQ(sockets.gate.arrivals(), 1);
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_TRUE(later.heard.empty());
}

TEST_F(PopupClosedWhileWorking, NetworkSearchEndsWithThePopupAndTellsNoLaterWindow) {
    loadScenario("usb-shop-counter.xml");
    {
        std::lock_guard lock(machine.mutex);
        machine.deviceIo.adapters.push_back(
            Ipv4Adapter{discovery::toNetworkOrder(*discovery::parseDottedIpv4(L"192.168.77.20")), 24, true, false});
        sim::SimNetworkPrinter receipt;
        receipt.address = discovery::toNetworkOrder(*discovery::parseDottedIpv4(L"192.168.77.31"));
        machine.deviceIo.networkPrinters.push_back(receipt);
    }
    start();
    bool searching = false;
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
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

}  // namespace
}  // namespace pos

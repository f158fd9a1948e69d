// The Bluetooth search popup and its pairing progress on an office PC with
// printers in range: searching, choosing, pairing with good and wrong PINs,
// and closing either popup while its worker runs.
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "base/text.h"
#include "devices/bluetooth_settings.h"
#include "toolkit/controls/list.h"
#include "toolkit/window/system_messages.h"
#include "ui/popups/gated_services.h"
#include "ui/popups/pop_show_info.h"
#include "ui/popups/popup_fixture.h"

namespace pos {
namespace {

using tk::UiDriver;
using tk::WindowImplBase;

// Name of the printer list control, used by searchFor, rowLabel and every test that picks or
// counts rows in the search popup.
constexpr wchar_t kList[] = L"listex_show_ble";

// Each test calls start() and registers a handler with tk::headless::onNextModal.
// dialogs().pairBluetoothPrinter then opens the popup modally and runs that handler inside it.
// After the call returns, the test checks the returned code and port.
class PopBluetoothTest : public test::PopupFixture {
protected:
    // Runs before each test, so start() sees the office scenario; the hundreds-of-printers test
    // replaces machine.bluetooth.devices after this and before start().
    void SetUp() override { loadScenario("bt-office.xml"); }

    // Clicks "btn_search" and waits for the list to show `rows` printers.
    static void searchFor(UiDriver& ui, int rows) {
        ui.click(L"btn_search");
        // Read right after the click and before any pumping, so this checks the label the click
        // itself set.
        EXPECT_EQ(ui.text(L"btn_search"), L"Search...");  // until the popup hears the search end
        // An ASSERT failing inside this void helper returns only from the helper, so the calling
        // handler carries on; pumping lets the search's end message reach the popup.
        ASSERT_TRUE(ui.pumpUntil([&] { return ui.text(L"btn_search") == L"Search" && ui.rowCount(kList) == rows; }));
    }
    static std::wstring rowLabel(UiDriver& ui, int row, const wchar_t* label) {
        auto* list = ui.find<tk::ListEx>(kList);
        tk::Control* r = list ? list->rowAt(row) : nullptr;
        tk::Control* l = r ? ui.window().paintManager().findSubControlByName(r, label) : nullptr;
        return l ? l->displayText() : std::wstring(L"<none>");
    }
    // Waits until the pairing worker has let go of its job.
    static bool workerEnded(const std::weak_ptr<BluetoothPairingJob>& job) {
        // Polls every 10 ms for at most 1000 tries, about ten seconds; the weak_ptr expires only
        // once every shared owner, the worker included, has released the job.
        for (int i = 0; i < 1000 && !job.expired(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return job.expired();
    }
};

TEST_F(PopBluetoothTest, SearchListsThePrintersAndAGoodPairingReturnsTheSerialPort) {
    start();
    std::wstring info;
    std::weak_ptr<BluetoothPairingJob> job;
    // Must be registered before pairBluetoothPrinter below, which opens the popup modally and
    // calls this handler from within.
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        searchFor(ui, 2);  // the phone, the scanner and the nameless printer are left out
        EXPECT_EQ(rowLabel(ui, 0, L"label1"), L"RPP02N");
        // The address is shown as six hex bytes joined by dashes.
        EXPECT_EQ(rowLabel(ui, 0, L"label2"), L"00-1B-10-5A-3C-0F");
        EXPECT_EQ(rowLabel(ui, 1, L"label2"), L"A4-C1-38-00-00-01");
        ui.pickRow(kList, 0);
        // Registered before the connect click, because that click opens the progress popup
        // modally, nested inside this handler.
        tk::headless::onNextModal([&](WindowImplBase& progress) {
            UiDriver p(progress);
            // Held only as a weak_ptr so the test does not keep the job alive; workerEnded checks
            // later that it expired.
            job = dynamic_cast<CPopShowInfo&>(progress).job();
            EXPECT_EQ(p.text(L"title_lb"), L"Pairing Bluetooth printer");
            // The progress closes itself once the port is found.
            ASSERT_TRUE(p.pumpUntil([&] {
                info = p.text(L"wordedit_showInfo");
                return info.find(L"COM5") != std::wstring::npos;
            }));
        });
        // Returns once the progress popup has closed itself after finding the port.
        ui.click(L"btn_connect_spp");
    });
    std::wstring port;
    // 1 means a printer was paired and its port was written to `port`.
    EXPECT_EQ(dialogs().pairBluetoothPrinter(port), 1);
    // The "COM5" that the worker read comes back with a colon appended.
    EXPECT_EQ(port, L"COM5:");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(discovery.searchRunning);
    EXPECT_TRUE(workerEnded(job));
    // regex_match must match the whole text: exactly five lines, each a time with milliseconds,
    // "-->" and text, with nothing before or after. On failure the log is printed as UTF-8.
    EXPECT_TRUE(std::regex_match(info, std::wregex(LR"((\d\d:\d\d:\d\d\.\d\d\d-->[^\n]*\n){5})")))
        << wideToUtf8(info);
    EXPECT_NE(info.find(L"-->The read serial port is:COM5\n"), std::wstring::npos);
}

TEST_F(PopBluetoothTest, APortThatAlreadyEndsInAColonKeepsOne) {
    start();
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        searchFor(ui, 2);
        // Unlike the first test, no second colon is added to a port that already ends in one.
        ui.pickRow(kList, 1);  // MLP-80, paired before, its port "COM7:"
        tk::headless::onNextModal([&](WindowImplBase& progress) { track(progress); });
        ui.click(L"btn_connect_spp");
    });
    std::wstring port;
    EXPECT_EQ(dialogs().pairBluetoothPrinter(port), 1);
    EXPECT_EQ(port, L"COM7:");
}

TEST_F(PopBluetoothTest, AWrongPinIsReportedAndThePopupsStayOpenUntilClosed) {
    start();
    std::wstring info;
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        searchFor(ui, 2);
        ui.pickRow(kList, 0);
        // With this PIN the pairing fails, and the failure line carries "(1244)", which the nested
        // handler waits for.
        ui.type(L"edit_pin", L"1234");
        tk::headless::onNextModal([&](WindowImplBase& progress) {
            track(progress);
            UiDriver p(progress);
            ASSERT_TRUE(p.pumpUntil([&] {
                info = p.text(L"wordedit_showInfo");
                return info.find(L"(1244)") != std::wstring::npos;
            }));
            // Escape closes only the progress popup; the search popup stays open, as the next
            // check shows.
            p.pressKey(tk::wm::kKeyEscape);
        });
        ui.click(L"btn_connect_spp");
        EXPECT_TRUE(w.isAlive());
        // Only this close ends the search popup, so pairBluetoothPrinter returns 0 and leaves the
        // port empty.
        ui.click(L"closebtn");
    });
    std::wstring port;
    EXPECT_EQ(dialogs().pairBluetoothPrinter(port), 0);
    EXPECT_TRUE(port.empty());
    // The first log line echoes the PIN that was typed.
    EXPECT_NE(info.find(L"-->Start pairing Bluetooth,PIN:1234\n"), std::wstring::npos);
    EXPECT_NE(info.find(L"-->Bluetooth pairing failed:"), std::wstring::npos);
}

TEST_F(PopBluetoothTest, NoSelectionAndBadPinsAreRefusedBeforeAnyPairing) {
    start();
    // A 17-character PIN, which the popup refuses as too long.
    const std::wstring longPin(17, L'7');
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        // Before any search the list is empty, so this click shows the "select a printer first"
        // box, shown[0].
        ui.click(L"btn_connect_spp");
        searchFor(ui, 2);
        ui.click(L"btn_connect_spp");  // a search leaves nothing selected
        ui.pickRow(kList, 0);
        // A row is picked but the PIN is empty, so the pinempty box appears as shown[2].
        ui.type(L"edit_pin", L"");
        ui.click(L"btn_connect_spp");
        // The over-long PIN gives the pinlong box, shown[3].
        ui.type(L"edit_pin", longPin);
        ui.click(L"btn_connect_spp");
        ui.click(L"closebtn");
    });
    std::wstring port;
    EXPECT_EQ(dialogs().pairBluetoothPrinter(port), 0);
    const auto shown = boxes.shown();
    // Boxes are kept in the order they were shown, one for each refused click.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, L"Please select a Bluetooth printer first.");
    EXPECT_EQ(shown[0].caption, L"POS Printer Driver Install");
    EXPECT_EQ(shown[0].flags, tk::mb::kOk);
    EXPECT_EQ(shown[1].text, shown[0].text);
    // The PIN messages are compared with the texts of their resource keys, not with fixed strings.
    EXPECT_EQ(shown[2].text, text(L"addblue.error.pinempty"));
    EXPECT_EQ(shown[3].text, text(L"addblue.error.pinlong"));
    // No PIN reached the simulated Bluetooth stack: each refusal comes before any pairing.
    EXPECT_TRUE(machine.bluetooth.pinsUsed.empty());
}

TEST_F(PopBluetoothTest, ASearchWhileOneRunsStartsNothingAndAClosedPopupHearsNothing) {
    // Wraps the simulated Bluetooth so its calls pass through `gate`; start(&bluetooth) makes the
    // popup use the wrapper.
    test::GatedBluetooth bluetooth(machine.platform().bluetooth);
    start(&bluetooth);
    // Held before the popup opens, so the first search's call waits at the gate.
    bluetooth.gate.hold();
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        ui.click(L"btn_search");
        // Waits until that call has arrived, so the next click lands while a search runs.
        ASSERT_TRUE(bluetooth.gate.waitForArrivals(1));
        // Starts no second search; instead it shows the "Search..." box, the one box checked
        // below.
        ui.click(L"btn_search");
        ui.click(L"closebtn");  // before the search ends
    });
    std::wstring port;
    EXPECT_EQ(dialogs().pairBluetoothPrinter(port), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, L"Search...");
    EXPECT_EQ(boxes.shown()[0].caption, L"POS Printer Driver Install");
    // Closing the popup clears searchRunning even though the held call has not returned yet.
    EXPECT_FALSE(discovery.searchRunning);
    // Only now does the held call finish, after the popup has gone.
    bluetooth.gate.release();
    // The late search publishes its printers and reports to nobody.
    for (int i = 0; i < 500 && discovery.devices().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Waits up to 500 × 10 ms for the late search; both office printers are kept in discovery.
    EXPECT_EQ(discovery.devices().size(), 2u);
    EXPECT_FALSE(discovery.searchRunning);

    // The next popup searches at once.
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        // A fresh search fills the list at once; if the old search still counted as running, a
        // second busy box would appear.
        searchFor(ui, 2);
        ui.click(L"closebtn");
    });
    EXPECT_EQ(dialogs().pairBluetoothPrinter(port), 0);
    // boxes.shown() keeps boxes across popups, so this is still only the first popup's box.
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// A printer whose serial port service never switches on.
class PopBluetoothRetryTest : public PopBluetoothTest {
protected:
    // Replaces the office scenario for the tests of this fixture.
    void SetUp() override { loadScenario("bt-service-fails.xml"); }
};

TEST_F(PopBluetoothRetryTest, ClosingTheProgressWhileTheServiceRetriesStopsTheWorker) {
    // The worker's pause between service checks passes through clock.gate, so the test can hold it
    // there and count its arrivals.
    test::GatedClock clock(machine.platform().clock);
    start(nullptr, &clock);
    std::weak_ptr<BluetoothPairingJob> job;
    int before = 0;
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        // This scenario lists a single printer.
        searchFor(ui, 1);
        ui.pickRow(kList, 0);
        // Arrivals counted before pairing starts, so the first attempt's pause is the first
        // arrival after this.
        before = clock.gate.arrivals();
        // Held before the connect click, so the worker stops in its first pause.
        clock.gate.hold();
        tk::headless::onNextModal([&](WindowImplBase& progress) {
            UiDriver p(progress);
            job = dynamic_cast<CPopShowInfo&>(progress).job();
            // The worker's lines arrive as messages: pump until it pauses after
            // its first attempt.
            ASSERT_TRUE(p.pumpUntil([&] { return clock.gate.arrivals() > before; }));
            // One more pump delivers the log line the worker posted before it paused.
            p.pump();
            EXPECT_NE(p.text(L"wordedit_showInfo").find(L"Checking the Bluetooth serial port service"),
                      std::wstring::npos);
            p.pressKey(tk::wm::kKeyEscape);
        });
        ui.click(L"btn_connect_spp");
        // Closes the search popup too, so pairBluetoothPrinter returns 0.
        ui.click(L"closebtn");
    });
    std::wstring port;
    EXPECT_EQ(dialogs().pairBluetoothPrinter(port), 0);
    // Wakes the worker after both popups are gone.
    clock.gate.release();
    EXPECT_TRUE(workerEnded(job));
    // Exactly one arrival: the worker never paused a second time.
    EXPECT_EQ(clock.gate.arrivals(), before + 1);
    // serviceCalls is written from the worker thread, so it is read under the machine's mutex.
    std::lock_guard lock(machine.mutex);
    EXPECT_EQ(machine.bluetooth.serviceCalls, 1);
    EXPECT_TRUE(port.empty());
}

TEST_F(PopBluetoothTest, HundredsOfPrintersWithLongAndForeignNamesStayChoosable) {
    // SetUp already loaded the office scenario; its devices are replaced before start(), so the
    // search finds only these 300.
    machine.bluetooth.devices.clear();
    for (int i = 0; i < 300; ++i) {
        sim::SimBluetoothDevice d;
        // Row 0 has a 247-character name, row 1 a name containing a resource key, and the others
        // P2 to P299.
        d.info.name = i == 0 ? std::wstring(247, L'W') : i == 1 ? L"热敏打印机 tip.dlgtitle" : L"P" + decimal(i);
        // Addresses count up from 0x001B10000000, so row 299 is 0x001B1000012B, shown as
        // 00-1B-10-00-01-2B.
        d.info.address = 0x001B10000000ull + static_cast<std::uint64_t>(i);
        // Every device has the printer class, so the search leaves none out.
        d.info.classOfDevice = kPrinterClassOfDevice;
        // Ports run from COM10 to COM309; row 299 gets 10 + 299 = COM309.
        d.comPort = L"COM" + decimal(10 + i);
        machine.bluetooth.devices.push_back(d);
    }
    start();
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        // All 300 rows are listed in the order they were pushed, as the row checks show.
        searchFor(ui, 300);
        EXPECT_EQ(rowLabel(ui, 0, L"label1"), std::wstring(247, L'W'));
        EXPECT_EQ(rowLabel(ui, 1, L"label1"), L"热敏打印机 tip.dlgtitle");  // shown as named, never looked up
        EXPECT_EQ(rowLabel(ui, 299, L"label2"), L"00-1B-10-00-01-2B");
        ui.pickRow(kList, 299);
        tk::headless::onNextModal([&](WindowImplBase& progress) { track(progress); });
        ui.click(L"btn_connect_spp");
    });
    std::wstring port;
    EXPECT_EQ(dialogs().pairBluetoothPrinter(port), 1);
    // Row 299's COM309 with the colon appended.
    EXPECT_EQ(port, L"COM309:");
}

// Only the time fields of LocalTime appear: hour, minute and second padded to two digits and
// milliseconds to three, then "-->", the text and a newline.
TEST(PairingInfoLineTest, TimeWithMillisecondsArrowAndText) {
    EXPECT_EQ(pairingInfoLine(LocalTime{2026, 12, 0, 13, 9, 5, 3, 42}, L"Bluetooth pairing successful"),
              L"09:05:03.042-->Bluetooth pairing successful\n");
    // An empty text still gives the arrow and the newline; the largest field values fit the
    // widths.
    EXPECT_EQ(pairingInfoLine(LocalTime{2026, 12, 0, 13, 23, 59, 59, 999}, L""), L"23:59:59.999-->\n");
}

}  // namespace
}  // namespace pos

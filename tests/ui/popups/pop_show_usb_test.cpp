// The USB printer chooser: a machine without USB printers, the supported
// models filter on and off, nothing selected, the choice handed back, and
// the read of the printers on a job that the close stops.
#include <gtest/gtest.h>

#include <thread>

#include "base/text.h"
#include "platform/sim/scenario_file.h"
#include "toolkit/controls/list.h"
#include "ui/popups/gated_services.h"
#include "ui/popups/pop_show_usb.h"
#include "ui/popups/popup_fixture.h"

namespace pos {
namespace {

using tk::UiDriver;
using tk::WindowImplBase;

// Name of the chooser's list control, used by cell, by the row counts and by the picks.
constexpr wchar_t kList[] = L"listex_install_show_usb";

// Unlike the Bluetooth tests, each test loads its own scenario before start(); the chooser opens
// modally from dialogs().chooseUsbPrinter.
class PopShowUsbTest : public test::PopupFixture {
protected:
    static std::wstring cell(UiDriver& ui, int row, const wchar_t* label) {
        auto* list = ui.find<tk::ListEx>(kList);
        tk::Control* r = list ? list->rowAt(row) : nullptr;
        tk::Control* l = r ? ui.window().paintManager().findSubControlByName(r, label) : nullptr;
        return l ? l->displayText() : std::wstring(L"<none>");
    }
    // Handles the popup's messages until its read of the USB printers has
    // filled the list.
    static void waitForList(UiDriver& ui) {
        // The cast gives null for any other window, and the ASSERT then leaves this helper without
        // pumping.
        auto* popup = dynamic_cast<CPopShowUSB*>(&ui.window());
        ASSERT_NE(popup, nullptr);
        // reading() turns false once the read, started on opening or by a search, has filled the
        // list; pumping delivers the result to the window.
        ASSERT_TRUE(ui.pumpUntil([popup] { return !popup->reading(); }));
    }
};

TEST_F(PopShowUsbTest, NoPrinterOpensSilentlyThenSearchAndChooseSayWhy) {
    // A machine with no USB printers.
    loadScenario("ports-local-only.xml");
    start();
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        waitForList(ui);
        EXPECT_EQ(ui.rowCount(kList), 0);
        // Opening with an empty list shows no box; both boxes come from the clicks below.
        EXPECT_TRUE(boxes.shown().empty());
        // A search on this machine gives the "No USB printers found" box.
        ui.click(L"btn_search_usb");
        waitForList(ui);
        // Choosing with nothing listed gives "No USB printer selected".
        ui.click(L"btn_selected_usb");
        ui.click(L"btn_cancel");
    });
    UsbPrinterRecord printer;
    printer.portName = L"untouched";
    // Cancel returns 0 and leaves the record alone, so portName keeps its marker.
    EXPECT_EQ(dialogs().chooseUsbPrinter(printer), 0);
    EXPECT_EQ(boxTexts(), (std::vector<std::wstring>{L"No USB printers found", L"No USB printer selected"}));
    EXPECT_EQ(printer.portName, L"untouched");
}

TEST_F(PopShowUsbTest, FilterListsOnlySupportedModelsAndTheChoiceIsTheRowsOwnPrinter) {
    loadScenario("usb-mixed-printers.xml");
    start();
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        waitForList(ui);
        // The filter starts on, and with it only one of the scenario's printers is listed.
        EXPECT_TRUE(ui.selected(L"option_filter_usb"));
        ASSERT_EQ(ui.rowCount(kList), 1);
        EXPECT_EQ(cell(ui, 0, L"label1"), L"USB002");
        EXPECT_EQ(cell(ui, 0, L"label2"), L"VID:0x0416,PID:0x5011");
        EXPECT_EQ(cell(ui, 0, L"label3"), L"热敏小票打印机");
        // The read leaves its first row selected.
        EXPECT_EQ(ui.curSel(kList), 0);
        ui.click(L"btn_selected_usb");
    });
    UsbPrinterRecord printer;
    ASSERT_EQ(dialogs().chooseUsbPrinter(printer), 1);
    EXPECT_EQ(printer.portName, L"USB002");  // not the first record of the machine
    // The vendor id matches the VID shown in label2.
    EXPECT_EQ(printer.vendorId, 0x0416);
    EXPECT_EQ(printer.serialNumber, L"T58C3");

    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        waitForList(ui);
        // The filter is on again in this new popup; one click turns it off, and only the search
        // below applies the change.
        ui.click(L"option_filter_usb");
        EXPECT_FALSE(ui.selected(L"option_filter_usb"));
        ui.click(L"btn_search_usb");
        waitForList(ui);
        // Unfiltered, both printers are listed, with USB001 first.
        ASSERT_EQ(ui.rowCount(kList), 2);
        EXPECT_EQ(cell(ui, 0, L"label1"), L"USB001");
        EXPECT_EQ(ui.curSel(kList), 0);
        // Picking row 1 gives USB002 again: the result is the picked row's record.
        ui.pickRow(kList, 1);
        ui.click(L"btn_selected_usb");
    });
    ASSERT_EQ(dialogs().chooseUsbPrinter(printer), 1);
    EXPECT_EQ(printer.portName, L"USB002");
    // Neither round showed a box.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PopShowUsbTest, PrintersTheFilterHidesLeaveNothingSelected) {
    std::wstring error;
    // An inline scenario with one printer on a controller, of a model the filter hides.
    ASSERT_TRUE(sim::loadScenario(machine, R"(<machine><devices><controller name="xhci">
        <printer port="1" vid="0483" pid="5720" product="LP-58 Label" child="USB001"/>
        </controller></devices></machine>)", ".", error));
    start();
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        waitForList(ui);
        EXPECT_EQ(ui.rowCount(kList), 0);
        // Nothing is listed, so this click shows "No USB printer selected", the only box.
        ui.click(L"btn_selected_usb");
        ui.click(L"option_filter_usb");
        ui.click(L"btn_search_usb");
        waitForList(ui);
        EXPECT_EQ(ui.rowCount(kList), 1);
        ui.click(L"btn_selected_usb");
    });
    UsbPrinterRecord printer;
    // The earlier refusal does not stop the later choice from returning 1.
    EXPECT_EQ(dialogs().chooseUsbPrinter(printer), 1);
    EXPECT_EQ(printer.product, L"LP-58 Label");
    EXPECT_EQ(boxTexts(), std::vector<std::wstring>{L"No USB printer selected"});
}

TEST_F(PopShowUsbTest, TheReadRunsOffTheWindowsThreadAndStopsWhenThePopupCloses) {
    loadScenario("usb-mixed-printers.xml");
    // Shared because the hook keeps its own copy and may run on the read's thread.
    auto gate = std::make_shared<test::Gate>();
    gate->hold();
    {
        // The hook lives in machine state that the read's thread also reads, so it is set under
        // the mutex.
        std::lock_guard lock(machine.mutex);
        // A request on the window's thread goes through: the test then fails
        // instead of hanging.
        machine.devices.beforeUsbRequest = [gate, window = std::this_thread::get_id()] {
            // Only calls made off the window's thread wait at the gate.
            if (std::this_thread::get_id() != window) gate->enter();
        };
    }
    start();
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        ASSERT_TRUE(gate->waitForArrivals(1));  // the read waits at its first request
        // The read is held, so nothing is listed yet.
        EXPECT_EQ(ui.rowCount(kList), 0);
        // While a read runs, the search button shows the searching text.
        EXPECT_EQ(ui.text(L"btn_search_usb"), text(L"addblue.btn.searching"));
        ui.click(L"btn_search_usb");  // no second read
        ui.click(L"btn_cancel");
    });
    UsbPrinterRecord printer;
    EXPECT_EQ(dialogs().chooseUsbPrinter(printer), 0);
    // Records only the calls made after the close and the release.
    machine.faults.startRecording();
    gate->release();
    // Waits for every job, the held read included, before its calls are checked.
    app->jobs.joinAll();
    for (const auto& call : machine.faults.stopRecording()) {
        // After the release no per-port connection query was made: the read stopped at its next
        // request.
        EXPECT_EQ(call.operation.find(L"IOCTL_USB_GET_NODE_CONNECTION"), std::wstring::npos)
            << "asked after the close: " << wideToUtf8(call.operation);
        // No host controller was enumerated again, which a second read would have done.
        EXPECT_NE(call.subject, L"usbhostcontroller") << "a second read";
    }
    std::lock_guard lock(machine.mutex);
    // All of the read's requests ran on one thread, and not on this test's thread, where the
    // window runs.
    EXPECT_EQ(machine.devices.usbRequestThreads.count(std::this_thread::get_id()), 0u);
    EXPECT_EQ(machine.devices.usbRequestThreads.size(), 1u);
}

}  // namespace
}  // namespace pos

namespace pos {
namespace {

TEST_F(PopShowUsbTest, TheWholeChooserFromTheKeyboard) {
    loadScenario("usb-mixed-printers.xml");
    start();
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        waitForList(ui);
        // Name of the focused control, or "(none)" when nothing has focus.
        const auto focused = [&] {
            const tk::Control* f = w.paintManager().focused();
            return f ? f->name() : std::wstring(L"(none)");
        };
        // Windows virtual-key codes for Tab, Space, Enter, End and Home.
        constexpr unsigned kTab = 0x09, kSpace = 0x20, kEnter = 0x0D, kEnd = 0x23, kHome = 0x24;
        // Reading order: the list, the filter, the buttons, then the caption's close.
        const std::pair<bool, const wchar_t*> order[] = {
            {false, kList}, {false, L"option_filter_usb"}, {false, L"btn_search_usb"}, {false, L"btn_selected_usb"},
            {false, L"btn_cancel"}, {false, L"closebtn"}, {false, kList}, {true, L"closebtn"}, {true, L"btn_cancel"},
        };
        // back=true presses Shift+Tab; focus wraps from closebtn to the list and back again.
        for (const auto& [back, name] : order) {
            ui.pressKey(kTab, back);
            EXPECT_EQ(focused(), name);
        }
        // The filter off and a search with Space, the last row chosen with
        // End and Space, and Enter on "select".
        ui.pressKey(kTab, true);
        ui.pressKey(kTab, true);
        ui.pressKey(kTab, true);
        ASSERT_EQ(focused(), L"option_filter_usb");
        ui.pressKey(kSpace);
        EXPECT_FALSE(ui.selected(L"option_filter_usb"));
        ui.pressKey(kTab);
        ASSERT_EQ(focused(), L"btn_search_usb");
        // Space on the search button starts a new read, now unfiltered.
        ui.pressKey(kSpace);
        waitForList(ui);
        // More than one row is needed so that End moves away from row 0.
        ASSERT_GT(ui.rowCount(kList), 1);
        // From btn_search_usb, two Shift+Tabs pass the filter and reach the list.
        ui.pressKey(kTab, true);
        ui.pressKey(kTab, true);
        ASSERT_EQ(focused(), kList);
        ui.pressKey(kHome);
        EXPECT_EQ(ui.curSel(kList), 0);
        ui.pressKey(kEnd);
        ui.pressKey(kSpace);
        // End moved to the last row, and Space picked it.
        EXPECT_EQ(ui.curSel(kList), ui.rowCount(kList) - 1);
        // Three Tabs go from the list through the filter and search to the select button.
        ui.pressKey(kTab);
        ui.pressKey(kTab);
        ui.pressKey(kTab);
        ASSERT_EQ(focused(), L"btn_selected_usb");
        ui.pressKey(kEnter);
    });
    UsbPrinterRecord printer;
    ASSERT_EQ(dialogs().chooseUsbPrinter(printer), 1);
    EXPECT_FALSE(printer.portName.empty());
}

}  // namespace
}  // namespace pos

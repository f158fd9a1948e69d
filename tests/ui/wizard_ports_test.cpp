// The settings page's port buttons: configuring each kind of port, the
// three port popups with the combo refilled after them, the two options,
// and the test prints reaching the printer.
#include "ui/wizard_fixture.h"

#include "base/text.h"
#include "ports/network_ports.h"
#include "toolkit/controls/combo.h"

namespace pos::test {
namespace {

class PortsTest : public WizardTest {
protected:
    void selectPort(const std::wstring& name) {
        for (std::size_t i = 0; i < context.ports.size(); ++i)
            if (context.ports[i].name == name) ASSERT_TRUE(ui().pickRow(L"cbox_port_list", static_cast<int>(i)));
        ASSERT_EQ(context.settings.portName, name);
    }
    // The bytes a simulated device took so far (the send job writes them on its own thread).
    std::vector<std::uint8_t> received(const std::wstring& path) {
        std::lock_guard lock(machine.mutex);
        const auto* device = machine.deviceIo.find(path);
        return device ? device->received : std::vector<std::uint8_t>{};
    }
};

TEST_F(PortsTest, ConfigurePortOpensTheSpoolersDialogOnlyForPortsThatHaveOne) {
    loadScenario("usb-shop-counter.xml");
    machine.spoolerPorts.configureResults[L"LPT1:"] = 5;
    ASSERT_TRUE(openWizard());
    const std::wstring noNeed = text(L"tip.currentportnotneedconfigure");
    const std::wstring failed = text(L"tip.openconfigurefail");
    struct Case {
        const wchar_t* port;
        bool configured;
        std::wstring box;  // start of the box's text; empty: no box
    } cases[] = {
        {L"USB001", false, noNeed},
        {L"COM1:", true, L""},             // cancelled by the user (1223): nothing to say
        {L"COM5", true, L""},
        {L"IP_192.168.1.50", true, L""},
        {L"LPT1:", true, failed},          // refused: said, with the system's reason
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.port));
        selectPort(c.port);
        const auto before = boxes.shown().size();
        machine.spoolerPorts.configuredPorts.clear();
        ASSERT_TRUE(ui().click(L"btn_configure_port"));
        EXPECT_EQ(machine.spoolerPorts.configuredPorts.size(), c.configured ? 1u : 0u);
        const auto shown = boxes.shown();
        if (c.box.empty()) {
            EXPECT_EQ(shown.size(), before);
            continue;
        }
        ASSERT_EQ(shown.size(), before + 1);
        EXPECT_EQ(shown.back().text.rfind(c.box, 0), 0u) << wideToUtf8(shown.back().text);
        EXPECT_EQ(shown.back().caption, text(L"tip.dlgtitle"));
        EXPECT_EQ(shown.back().owner, window->handle());
        if (c.box == failed) EXPECT_NE(shown.back().text.find(L"(5)"), std::wstring::npos);
    }
}

TEST_F(PortsTest, PopupsThatConfirmRefillTheComboWithTheirPortChosen) {
    loadScenario("usb-shop-counter.xml");
    ASSERT_TRUE(openWizard());
    auto u = ui();

    dialogs.onAddNetworkPort = [this](std::wstring& name) {
        name = L"IP_10.0.0.7";
        return AddNetworkPort(machine.platform().spoolerPorts, name, L"10.0.0.7", 9100) ? 1 : 0;
    };
    ASSERT_TRUE(u.click(L"btn_addport_net"));
    EXPECT_EQ(context.settings.portName, L"IP_10.0.0.7");
    EXPECT_EQ(comboRows().at(static_cast<std::size_t>(u.curSel(L"cbox_port_list"))), L"IP_10.0.0.7");

    dialogs.onChooseUsb = [](UsbPrinterRecord& printer) {
        printer.portName = L"USB003";
        return 1;
    };
    ASSERT_TRUE(u.click(L"btn_checked_usbport"));
    EXPECT_EQ(context.settings.portName, L"USB003");
    EXPECT_EQ(comboRows().at(static_cast<std::size_t>(u.curSel(L"cbox_port_list"))), L"USB003 - POS-58");

    // Cancelled popups change nothing.
    dialogs.onAddNetworkPort = [](std::wstring& name) {
        name = L"IP_10.0.0.8";
        return 0;
    };
    ASSERT_TRUE(u.click(L"btn_addport_net"));
    EXPECT_EQ(context.settings.portName, L"USB003");
    EXPECT_EQ(dialogs.opened, (std::vector<std::wstring>{L"network", L"usb", L"network"}));
}

TEST_F(PortsTest, BluetoothNeedsARadioAndTakesThePairedSerialPort) {
    loadScenario("bt-no-radio.xml");
    ASSERT_TRUE(openWizard());
    ASSERT_TRUE(ui().click(L"btn_addport_blue"));
    EXPECT_TRUE(dialogs.opened.empty());
    ASSERT_EQ(boxTexts(), std::vector<std::wstring>{text(L"tip.blueadaptererror")});
}

TEST_F(PortsTest, PairedBluetoothPrinterIsChosenByItsSerialPort) {
    loadScenario("usb-shop-counter.xml");
    ASSERT_TRUE(openWizard());
    dialogs.onPairBluetooth = [](std::wstring& port) {
        port = L"COM5";
        return 1;
    };
    ASSERT_TRUE(ui().click(L"btn_addport_blue"));
    EXPECT_EQ(dialogs.opened, std::vector<std::wstring>{L"bluetooth"});
    EXPECT_EQ(context.settings.portName, L"COM5");
    ASSERT_TRUE(waitForPortList());
    EXPECT_EQ(ui().curSel(L"cbox_port_list"), 2);
}

TEST_F(PortsTest, OptionsFollowTheirNewState) {
    loadScenario("install-fresh-x64.xml");
    ASSERT_TRUE(openWizard());
    auto u = ui();
    ASSERT_TRUE(u.click(L"option_delete_olddriver"));
    EXPECT_FALSE(context.settings.deleteOldDriver);
    EXPECT_FALSE(u.selected(L"option_delete_olddriver"));
    ASSERT_TRUE(u.click(L"option_delete_olddriver"));
    EXPECT_TRUE(context.settings.deleteOldDriver);
    ASSERT_TRUE(u.click(L"option_selected_defaultPrinter"));
    EXPECT_TRUE(context.settings.setDefault);
    EXPECT_TRUE(u.selected(L"option_selected_defaultPrinter"));
}

TEST_F(PortsTest, TestPrintsWithoutAPortAskForOne) {
    loadScenario("install-fresh-x64.xml");  // no ports at all
    ASSERT_TRUE(openWizard());
    ASSERT_TRUE(comboRows().empty());
    EXPECT_EQ(context.settings.portName, L"COM1:");
    ASSERT_TRUE(ui().click(L"btn_print_self"));
    ASSERT_TRUE(ui().click(L"btn_print_test"));
    EXPECT_EQ(boxTexts(), (std::vector<std::wstring>(2, text(L"tip.selectportfirst"))));
    EXPECT_TRUE(machine.deviceIo.openedPaths.empty());
}

TEST_F(PortsTest, SelfTestAndTestPrintReachTheSerialPrinter) {
    loadScenario("print-ports.xml");
    ASSERT_TRUE(openWizard());
    ASSERT_EQ(context.settings.portName, L"COM3:");
    const std::wstring com3 = L"\\\\.\\COM3";

    ASSERT_TRUE(ui().click(L"btn_print_self"));
    // The job is done when the printer's answer is shown.
    ASSERT_TRUE(ui().pumpUntil([&] { return boxes.shown().size() == 1; }));
    // The self-test command with the zero byte the send appends, then the
    // real-time status requests.
    const std::vector<std::uint8_t> selfTestDocument = context.testData;
    const auto selfTest = received(com3);
    ASSERT_GT(selfTest.size(), selfTestDocument.size() + 1);
    EXPECT_EQ(selfTestDocument.back(), 0);
    EXPECT_TRUE(std::equal(selfTestDocument.begin(), selfTestDocument.end(), selfTest.begin()));
    EXPECT_EQ(selfTest[selfTestDocument.size()], 0x10);
    EXPECT_EQ(selfTest[selfTestDocument.size() + 1], 0x04);

    // The test document (a receipt, far longer) follows it on the same port.
    ASSERT_TRUE(ui().click(L"btn_print_test"));
    ASSERT_TRUE(ui().pumpUntil([&] { return boxes.shown().size() == 2; }));
    EXPECT_GT(received(com3).size(), 2 * selfTest.size() + 100);
    // The simulated printer answers "ready" both times.
    EXPECT_EQ(boxTexts(), (std::vector<std::wstring>(2, text(L"tip.statusready"))));
}

TEST_F(PortsTest, TheTestPrintsAnswerIsShownByTheWindowOnItsThreadAndNotAfterItWent) {
    loadScenario("print-ports.xml");
    ASSERT_TRUE(openWizard());
    // The answer waits for this thread: the worker shows nothing itself
    // (before, its box was owned by the main window from the worker, and
    // kept a closed wizard's process alive).
    ASSERT_TRUE(ui().click(L"btn_print_self"));
    ASSERT_TRUE(ui().pumpUntil([&] { return boxes.shown().size() == 1; }));
    EXPECT_EQ(boxes.shown()[0].owner, window->handle());
    context.jobs.joinAll();

    // A print whose answer comes after the window has gone shows nothing.
    // The close is posted first, so it is handled before any answer the
    // worker posts, however quickly the print ends.
    window->close(0);
    ASSERT_TRUE(ui().click(L"btn_print_self"));
    ui().pump();
    context.jobs.joinAll();
    ui().pump();
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(PortsTest, TestPrintReachesTheUsbReceiptPrinter) {
    loadScenario("usb-shop-counter.xml");
    ASSERT_TRUE(openWizard());
    ASSERT_EQ(context.settings.portName, L"USB001");
    const std::wstring path = context.ports[3].address;
    machine.deviceIo.devices.push_back(sim::SimRawDevice{.path = path});
    ASSERT_TRUE(ui().click(L"btn_print_test"));
    ASSERT_TRUE(ui().pumpUntil([&] { return boxes.shown().size() == 1; }));
    EXPECT_FALSE(received(path).empty());
    EXPECT_EQ(boxTexts(), std::vector<std::wstring>{text(L"tip.statusready")});
}

}  // namespace
}  // namespace pos::test

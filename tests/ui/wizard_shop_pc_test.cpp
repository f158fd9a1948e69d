// The shop PC the demo starts on (scenarios/shop-pc.xml), driven through the
// wizard: every port it offers takes a test print that its printer answers,
// and an install replaces the older installation's two queues.
#include "ui/wizard_fixture.h"

#include "base/text.h"
#include "devices/bluetooth_settings.h"
#include "platform/sim/sim_network_printer.h"

namespace pos::test {
namespace {

class ShopPcTest : public WizardTest {
protected:
    void SetUp() override { loadScenario("shop-pc.xml"); }
    const PrinterInfo2* printer(const std::wstring& name) {
        for (const auto& p : machine.spooler.printers)
            if (p.printerName == name) return &p;
        return nullptr;
    }
};

TEST_F(ShopPcTest, EveryPortTakesATestPrintThatItsPrinterAnswers) {
    // The demo plays the network printer on 127.0.0.1.
    const auto network = sim::startScenarioNetworkPrinter(machine, L"IP_127.0.0.1");
    ASSERT_TRUE(network && network->listening());
    ASSERT_TRUE(openWizard());
    ASSERT_EQ(context.settings.portName, L"USB001");
    // The parallel port takes the data but cannot carry an answer back.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"USB001", L"tip.statusready"}, {L"USB002", L"tip.statusready"},        {L"COM1:", L"tip.statusready"},
        {L"LPT1:", L"tip.statusnoanswerexpected"}, {L"IP_127.0.0.1", L"tip.statusready"},
    };
    for (const auto& [port, answer] : cases) {
        SCOPED_TRACE(wideToUtf8(port));
        int row = -1;
        for (std::size_t i = 0; i < context.ports.size(); ++i)
            if (context.ports[i].name == port) row = static_cast<int>(i);
        ASSERT_GE(row, 0);
        ASSERT_TRUE(ui().pickRow(L"cbox_port_list", row));
        const auto before = boxes.shown().size();
        ASSERT_TRUE(ui().click(L"btn_print_test"));
        ASSERT_TRUE(ui().pumpUntil([&] { return boxes.shown().size() == before + 1; }));
        EXPECT_EQ(boxes.shown().back().text, text(answer));
    }
    EXPECT_FALSE(network->connections(1, 5000).empty());
}

TEST_F(ShopPcTest, InstallReplacesTheOlderInstallationsQueuesAndTheLogSaysTheMachineIsSimulated) {
    context.installLogHeading = L"This PC is simulated.";
    ASSERT_TRUE(printer(L"RX-POS58"));
    ASSERT_TRUE(printer(L"RX-POS58 (1)"));
    ASSERT_TRUE(openWizard());
    auto u = ui();
    ASSERT_TRUE(u.selected(L"option_delete_olddriver"));
    ASSERT_TRUE(u.click(L"btn_start_install"));
    ASSERT_TRUE(waitForInstall());
    ASSERT_TRUE(u.pumpUntil([&] { return u.find(L"hor_btn_h1")->isVisible(); }));

    EXPECT_EQ(printer(L"RX-POS58 (1)"), nullptr);
    const PrinterInfo2* created = printer(context.settings.printerName);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->driverName, L"RX-POS58");
    EXPECT_EQ(created->portName, L"USB001");
    const std::wstring log = logText();
    // The heading is the first line of the cleared log.
    const auto heading = log.find(L"This PC is simulated.");
    ASSERT_NE(heading, std::wstring::npos) << wideToUtf8(log);
    EXPECT_LT(heading, log.find(L"\r\n")) << wideToUtf8(log);
    EXPECT_NE(log.find(text(L"tip.installprintersuccess")), std::wstring::npos) << wideToUtf8(log);
}

TEST_F(ShopPcTest, TheBluetoothPrinterInRangePairsWithTheFactoryPin) {
    std::lock_guard lock(machine.mutex);
    ASSERT_FALSE(machine.bluetooth.devices.empty());
    const auto& device = machine.bluetooth.devices.front();
    EXPECT_EQ(device.info.name, L"RPP02N");
    EXPECT_EQ(device.pin, kDefaultBluetoothPin);
    EXPECT_EQ(device.info.classOfDevice, kPrinterClassOfDevice);
}

}  // namespace
}  // namespace pos::test

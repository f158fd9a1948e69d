// A USB printer plugged in while the wizard is open.
#include "ui/wizard_fixture.h"

#include <algorithm>

#include "base/text.h"

namespace pos::test {
namespace {

constexpr std::uint32_t kArrival = 0x8000;
constexpr std::uint32_t kRemoval = 0x8004;
constexpr wchar_t kReceiptPath[] = L"\\\\?\\USB#VID_0485&PID_0055#R80A1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
constexpr wchar_t kOtherPath[] = L"\\\\?\\USB#VID_0485&PID_0056#R58B2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

class ArrivalTest : public WizardTest {
protected:
    void SetUp() override {
        loadScenario("usb-shop-counter.xml");
        ASSERT_TRUE(openWizard());
        // The user moved to another port, and a new port appeared since.
        ASSERT_TRUE(ui().pickRow(L"cbox_port_list", 0));
        machine.spoolerPorts.ports.push_back(PortInfo2{L"COM7:", L"Local Port", L"Local Port"});
    }
    bool comboHas(const std::wstring& row) {
        const auto rows = comboRows();
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
};

TEST_F(ArrivalTest, ReceiptPrinterArrivalOffersToRefreshThePortList) {
    dialogs.messageAnswer = 0;
    window->onDeviceChange(kArrival, kReceiptPath);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].first, text(L"tip.usbprinterconnected"));
    EXPECT_EQ(dialogs.messages[0].second, text(L"tip.refreshportlist"));
    EXPECT_FALSE(comboHas(L"COM7:"));
    EXPECT_EQ(context.settings.portName, L"LPT1:");

    dialogs.messageAnswer = 1;
    window->onDeviceChange(kArrival, kReceiptPath);
    EXPECT_TRUE(comboHas(L"COM7:"));
    EXPECT_EQ(context.settings.portName, L"USB001");
}

TEST_F(ArrivalTest, OtherDevicesAndRemovalsAskNothing) {
    dialogs.messageAnswer = 1;
    window->onDeviceChange(kArrival, kOtherPath);
    window->onDeviceChange(kRemoval, kReceiptPath);
    window->onDeviceChange(kArrival, L"\\\\?\\HID#no_ids_here");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(comboHas(L"COM7:"));
}

TEST_F(ArrivalTest, ArrivalDuringTheInstallLeavesTheRunningJobsPortAlone) {
    dialogs.messageAnswer = 1;
    ASSERT_TRUE(ui().click(L"btn_start_install"));
    window->onDeviceChange(kArrival, kReceiptPath);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(context.settings.portName, L"LPT1:");
    ASSERT_TRUE(waitForInstall());
}

}  // namespace
}  // namespace pos::test

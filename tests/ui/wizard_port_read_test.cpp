// The port list's USB read runs on a job: the combo says it is being read
// (and an install waits for it) and fills when the result comes, the
// window's thread never asks a device, a refresh during the read starts no
// second one, and a close stops it.
#include "ui/wizard_fixture.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "base/text.h"
#include "ports/network_ports.h"
#include "toolkit/controls/combo.h"
#include "ui/popups/gated_services.h"

namespace pos::test {
namespace {

class PortReadTest : public WizardTest {
protected:
    ~PortReadTest() override { gate->release(); }

    // Every USB request of a worker waits at the gate while it is held (the
    // machine keeps the gate as long as a job may reach it); one made on the
    // window's thread goes through, so the test fails instead of hanging.
    void holdUsbRequests() {
        gate->hold();
        std::lock_guard lock(machine.mutex);
        machine.devices.beforeUsbRequest = [g = gate, window = std::this_thread::get_id()] {
            if (std::this_thread::get_id() != window) g->enter();
        };
    }
    tk::Combo* combo() { return window->paintManager().find<tk::Combo>(L"cbox_port_list"); }
    bool windowThreadAskedADevice() {
        std::lock_guard lock(machine.mutex);
        return machine.devices.usbRequestThreads.count(std::this_thread::get_id()) > 0;
    }
    // How many walks began (each lists the host controllers once) among
    // the calls recorded.
    static std::size_t walksIn(const std::vector<sim::FaultPoint>& calls) {
        return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [](const sim::FaultPoint& p) {
            return p.operation == L"SetupDiGetClassDevsW" && p.subject == L"usbhostcontroller";
        }));
    }

    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

TEST_F(PortReadTest, TheComboSaysItIsReadingThenFillsFromTheJob) {
    loadScenario("usb-shop-counter.xml");
    holdUsbRequests();
    ASSERT_TRUE(openWizard(/*waitForPorts=*/false));
    ASSERT_TRUE(gate->waitForArrivals(1));
    ASSERT_NE(combo(), nullptr);
    EXPECT_EQ(combo()->count(), 0);
    EXPECT_FALSE(combo()->isEnabled());
    EXPECT_EQ(combo()->text(), text(L"main.port.reading"));
    EXPECT_TRUE(context.ports.empty());
    // The window stays responsive: its messages are handled meanwhile, and
    // an install asked now says that the ports are still being read.
    ui().pump();
    EXPECT_TRUE(context.usbPrintersBeingRead());
    ASSERT_TRUE(ui().click(L"btn_start_install"));
    EXPECT_EQ(boxTexts(), std::vector<std::wstring>{text(L"main.port.reading")});
    EXPECT_EQ(context.installJobsStarted(), 0u);

    gate->release();
    ASSERT_TRUE(waitForPortList());
    EXPECT_TRUE(combo()->isEnabled());
    const auto rows = comboRows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), L"USB003 - POS-58"), rows.end());
    EXPECT_EQ(context.settings.portName, L"USB001");
    EXPECT_EQ(rows.size(), context.ports.size());
    EXPECT_FALSE(windowThreadAskedADevice());
    std::lock_guard lock(machine.mutex);
    EXPECT_FALSE(machine.devices.usbRequestThreads.empty());
}

TEST_F(PortReadTest, ARefreshDuringTheReadStartsNoSecondWalkAndGetsItsRow) {
    loadScenario("usb-shop-counter.xml");
    ASSERT_TRUE(openWizard());
    dialogs.onAddNetworkPort = [this](std::wstring& name) {
        name = L"IP_10.0.0.7";
        return AddNetworkPort(machine.platform().spoolerPorts, name, L"10.0.0.7", 9100) ? 1 : 0;
    };
    holdUsbRequests();
    machine.faults.startRecording();
    window->fillPortCombo(PortPreference::UsbReceiptPrinter, L"");
    ASSERT_TRUE(gate->waitForArrivals(1));
    // The network port popup confirms while the read still runs.
    ASSERT_TRUE(ui().click(L"btn_addport_net"));
    gate->release();
    ASSERT_TRUE(waitForPortList());
    EXPECT_EQ(walksIn(machine.faults.stopRecording()), 1u);
    const auto rows = comboRows();
    ASSERT_GE(ui().curSel(L"cbox_port_list"), 0);
    EXPECT_EQ(rows.at(static_cast<std::size_t>(ui().curSel(L"cbox_port_list"))), L"IP_10.0.0.7");
    EXPECT_EQ(context.settings.portName, L"IP_10.0.0.7");
    EXPECT_NE(std::find(rows.begin(), rows.end(), L"USB003 - POS-58"), rows.end());
    EXPECT_FALSE(windowThreadAskedADevice());
}

TEST_F(PortReadTest, ClosingTheWindowStopsTheReadAtItsNextCheck) {
    loadScenario("usb-shop-counter.xml");
    holdUsbRequests();
    ASSERT_TRUE(openWizard(/*waitForPorts=*/false));
    ASSERT_TRUE(gate->waitForArrivals(1));  // the walk waits at its first request
    window->close(0);
    ASSERT_TRUE(ui().pumpUntil([this] { return !window->isAlive(); }));
    machine.faults.startRecording();
    gate->release();
    context.jobs.joinAll();
    // The request it waited in was answered; no hub port was asked after it.
    for (const auto& call : machine.faults.stopRecording())
        EXPECT_EQ(call.operation.find(L"IOCTL_USB_GET_NODE_CONNECTION"), std::wstring::npos)
            << "asked after the close: " << wideToUtf8(call.operation);
    EXPECT_FALSE(context.usbPrintersBeingRead());
    EXPECT_TRUE(context.ports.empty());
    EXPECT_FALSE(windowThreadAskedADevice());
}

}  // namespace
}  // namespace pos::test

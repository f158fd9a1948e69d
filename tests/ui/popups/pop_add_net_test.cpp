// The network port popup on a shop counter PC: adding a port, refusing bad
// input and taken names, the connection test against listeners on
// 127.0.0.1 (by address and by host name), closed while it connects, and
// the search of the machine's simulated LAN.
#include <gtest/gtest.h>

#include <thread>

#include <gmock/gmock.h>

#include "base/text.h"
#include "discovery/ipv4_range.h"
#include "output/loopback_peer.h"
#include "toolkit/controls/edit.h"
#include "ui/popups/gated_services.h"
#include "ui/popups/network_port_input.h"
#include "ui/popups/pop_add_net.h"
#include "ui/popups/popup_fixture.h"

namespace pos {
namespace {

using tk::UiDriver;
using tk::WindowImplBase;

// Runs the add-network-port popup on the shop counter scenario; the machine's spooler ports and
// simulated devices are read and changed under machine.mutex.
class PopAddNetTest : public test::PopupFixture {
protected:
    void SetUp() override { loadScenario("usb-shop-counter.xml"); }
    std::size_t portCount() {
        // The popup may change the spooler's ports from another thread, so the count is read under
        // the machine's lock.
        std::lock_guard lock(machine.mutex);
        return machine.spoolerPorts.ports.size();
    }
    // Sets an edit's text as a paste would, past the layout's typing rules.
    static void paste(UiDriver& ui, std::wstring_view name, std::wstring_view text) {
        // setText skips the typing filters that ui.type applies, so refused values such as "91a0"
        // or a 64-character name reach the add button as they are.
        if (auto* edit = ui.find<tk::Edit>(name)) edit->setText(text);
    }
};

TEST_F(PopAddNetTest, SamplePresetAddsARawPortAndReturnsItsName) {
    start();
    std::map<std::wstring, std::wstring> preset;
    // The callback runs once the popup's modal loop starts. addNetworkPort returns only after it
    // closes, so the checks on preset follow that call.
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        for (const wchar_t* edit : {L"edit_portname", L"edit_portaddr", L"edit_portnumber"}) preset[edit] = ui.text(edit);
        ui.click(L"btn_port_add");
    });
    std::wstring name;
    // A result of 1 means the port was added and its name written to name.
    ASSERT_EQ(dialogs().addNetworkPort(name), 1);
    EXPECT_EQ(preset[L"edit_portaddr"], L"192.0.2.100");  // documentation range: plainly a sample
    EXPECT_EQ(preset[L"edit_portname"], L"IP_192.0.2.100");
    EXPECT_EQ(preset[L"edit_portnumber"], L"9100");
    EXPECT_EQ(name, L"IP_192.0.2.100");
    std::lock_guard lock(machine.mutex);
    // at throws if no TCP record was made under the returned name, which fails the test.
    const PortData1& record = machine.spoolerPorts.tcpRecords.at(name);
    EXPECT_EQ(record.hostAddress, L"192.0.2.100");
    EXPECT_EQ(record.ipAddress, L"192.0.2.100");
    EXPECT_EQ(record.portNumber, 9100u);
    EXPECT_EQ(record.protocol, PortData1::kProtocolRaw);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PopAddNetTest, TakenNamesAndBadFieldsAreRefusedWithAMessageAndCreateNothing) {
    start();
    struct Case {
        const wchar_t* name;
        const wchar_t* address;
        const wchar_t* port;
        const wchar_t* message;
    };
    // 64 characters is over the name limit, so this case expects namelong.
    const std::wstring longName(64, L'N');
    const Case cases[] = {
        {L"IP_192.168.1.50", L"192.168.1.50", L"9100", L"tip.addlanportfail2"},  // the machine has it
        {L"", L"192.0.2.7", L"9100", L"addnet.error.nameempty"},
        {longName.c_str(), L"192.0.2.7", L"9100", L"addnet.error.namelong"},
        {L"P", L"", L"9100", L"addnet.error.addressempty"},
        {L"P", L"192.0.2.256", L"9100", L"addnet.error.addressinvalid"},
        {L"P", L"192.0.2", L"9100", L"addnet.error.addressinvalid"},
        {L"P", L"010.0.0.1", L"9100", L"addnet.error.addressinvalid"},  // octal to inet_addr
        {L"P", L"printer_1", L"9100", L"addnet.error.addressinvalid"},
        {L"P", L"-printer", L"9100", L"addnet.error.addressinvalid"},
        {L"P", L"kitchen-printer-2", L"9100", L"addnet.error.addresslong"},  // over the monitor's 15
        {L"P", L"192.0.2.7", L"", L"addnet.error.portempty"},
        {L"P", L"192.0.2.7", L"0", L"addnet.error.portnumber"},
        {L"P", L"192.0.2.7", L"65536", L"addnet.error.portnumber"},
        {L"P", L"192.0.2.7", L"99999999999999999999", L"addnet.error.portnumber"},
        {L"P", L"192.0.2.7", L"91a0", L"addnet.error.portnumber"},
    };
    const std::size_t before = portCount();
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        for (const Case& c : cases) {
            paste(ui, L"edit_portname", c.name);
            paste(ui, L"edit_portaddr", c.address);
            paste(ui, L"edit_portnumber", c.port);
            // Recording the box count before each click proves each refusal shows exactly one box.
            const std::size_t shown = boxes.shown().size();
            ui.click(L"btn_port_add");
            ASSERT_EQ(boxes.shown().size(), shown + 1) << wideToUtf8(c.message);
            const auto box = boxes.shown().back();
            EXPECT_EQ(box.text, text(c.message));
            EXPECT_EQ(box.caption, text(L"tip.dlgtitle"));
            EXPECT_EQ(box.owner, w.handle());
            // A refused add keeps the popup open, so the next case runs in the same window.
            EXPECT_TRUE(w.isAlive());
        }
        ui.click(L"btn_port_cancel");
    });
    // Starting from a known value shows that cancelling leaves name unchanged and returns 0.
    std::wstring name = L"untouched";
    EXPECT_EQ(dialogs().addNetworkPort(name), 0);
    EXPECT_EQ(name, L"untouched");
    EXPECT_EQ(portCount(), before);
    // Every message is a real text of both languages.
    for (const Case& c : cases) EXPECT_NE(text(c.message), c.message);
}

TEST_F(PopAddNetTest, TypedFieldsKeepToTheLayoutsLimits) {
    start();
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        // Typing drops the letter, so "91x0" becomes "910".
        ui.type(L"edit_portnumber", L"91x0");
        EXPECT_EQ(ui.text(L"edit_portnumber"), L"910");
        ui.type(L"edit_portaddr", L"printer-in-the-kitchen-2");
        // The 24-character host name is cut to 20 by the layout, which is still over the limit of
        // 15, so add refuses it with addresslong.
        EXPECT_EQ(ui.text(L"edit_portaddr").size(), 20u);
        ui.click(L"btn_port_add");
        EXPECT_EQ(lastBox(), text(L"addnet.error.addresslong"));
        // The close button ends the popup with 0, just as cancel does.
        ui.click(L"closebtn");
    });
    std::wstring name;
    EXPECT_EQ(dialogs().addNetworkPort(name), 0);
}

TEST_F(PopAddNetTest, ConnectionTestReportsAListenerAClosedPortAndAHostName) {
    start();
    test::LoopbackPeer printer(machine.platform().sockets);
    ASSERT_TRUE(printer.listening());
    // A loopback port with nothing listening, so a connect to it fails.
    const std::uint16_t closed = test::refusedLoopbackPort(machine.platform().sockets);
    {
        // A name the machine's resolver knows.
        std::lock_guard lock(machine.mutex);
        machine.deviceIo.hostNames.push_back(sim::SimHostName{L"counter-printer", *machine.platform().sockets.parseIpv4(L"127.0.0.1")});
    }
    const std::pair<std::wstring, std::wstring> cases[] = {{L"127.0.0.1", decimal(printer.port())},
                                                           {L"127.0.0.1", decimal(closed)},
                                                           {L"counter-printer", decimal(printer.port())},
                                                           {L"no-such-printer", decimal(printer.port())}};
    const std::wstring expected[] = {
        L"Connection successful", L"Connection failed", L"Connection successful",
        L"The host name no-such-printer could not be found: check the name, or use the printer's IP address."};
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        // The shared test state is kept so the loop can wait for each test to end.
        auto test = dynamic_cast<CPopAddNet&>(w).connectionTest();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            ui.type(L"edit_portaddr", cases[i].first);
            ui.type(L"edit_portnumber", cases[i].second);
            ui.click(L"btn_port_testconnect");
            ASSERT_TRUE(waitForBoxes(ui, i + 1));
            // A press while a test is still running starts nothing, so each case waits for the
            // previous test to finish.
            ASSERT_TRUE(ui.pumpUntil([&] { return !test->testRunning; }));
            EXPECT_EQ(boxes.shown()[i].text, expected[i]);
            EXPECT_EQ(boxes.shown()[i].owner, w.handle());
        }
        ui.click(L"btn_port_cancel");
    });
    std::wstring name;
    EXPECT_EQ(dialogs().addNetworkPort(name), 0);
    // Only the first and third cases reach the listener, so it expects two connections.
    EXPECT_EQ(printer.connections(2).size(), 2u);
}

TEST_F(PopAddNetTest, ClosingThePopupWhileItConnectsIsSafeAndAPressMeanwhileStartsNothing) {
    test::GatedSockets sockets(machine.platform().sockets);
    // The popup's tests use the gated sockets; the listener below uses the plain ones, so its own
    // calls are never held.
    start(nullptr, nullptr, &sockets);
    test::LoopbackPeer printer(machine.platform().sockets);
    // Held before the press, so the worker stops inside waitConnected.
    sockets.gate.hold();
    std::shared_ptr<ConnectionTestState> test;
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        test = dynamic_cast<CPopAddNet&>(w).connectionTest();
        ui.type(L"edit_portaddr", L"127.0.0.1");
        ui.type(L"edit_portnumber", decimal(printer.port()));
        ui.click(L"btn_port_testconnect");
        // Makes sure the first worker is inside the gated call before the second press.
        ASSERT_TRUE(sockets.gate.waitForArrivals(1));
        ui.click(L"btn_port_testconnect");  // the first test is still connecting
        ui.click(L"btn_port_cancel");
    });
    std::wstring name;
    EXPECT_EQ(dialogs().addNetworkPort(name), 0);
    // The popup is gone and asked its test to stop: the worker finishes on
    // the state it shares and shows nothing, as its owner handle is stale.
    sockets.gate.release();
    // Polls for up to 5 seconds (500 × 10 ms) for the worker to end the test on the shared state.
    for (int i = 0; i < 500 && test->testRunning; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(test->testRunning);
    // A single arrival shows that the second press never started a connection.
    EXPECT_EQ(sockets.gate.arrivals(), 1);
    EXPECT_TRUE(boxTexts().empty());
}

// The counter PC's LAN (simulated: nothing leaves the machine): an adapter
// on 192.168.77.0/24 and, when asked, two printers on it.
void putOnLan(sim::SimMachine& machine, bool withPrinters) {
    std::lock_guard lock(machine.mutex);
    machine.deviceIo.adapters.push_back(
        Ipv4Adapter{discovery::toNetworkOrder(*discovery::parseDottedIpv4(L"192.168.77.20")), 24, true, AdapterKind::Ethernet});
    if (!withPrinters) return;
    sim::SimNetworkPrinter receipt;
    receipt.address = discovery::toNetworkOrder(*discovery::parseDottedIpv4(L"192.168.77.31"));
    receipt.snmpName = "RX-POS80 Ethernet";
    machine.deviceIo.networkPrinters.push_back(receipt);
    sim::SimNetworkPrinter label;
    label.address = discovery::toNetworkOrder(*discovery::parseDottedIpv4(L"192.168.77.45"));
    // A port other than 9100 shows up in the suggested port name as the suffix _9101. The receipt
    // printer keeps the default port, so its name is IP_192.168.77.31.
    label.tcpPort = 9101;
    label.answers.condition = sim::SimPrinterAnswers::Condition::PaperEnd;
    machine.deviceIo.networkPrinters.push_back(label);
}

// The search button reads "Searching..." while the search runs; the printers found may come back
// in either order.
TEST_F(PopAddNetTest, SearchListsTheLanPrintersAClickFillsTheFieldsAndADoubleClickTests) {
    putOnLan(machine, /*withPrinters=*/true);
    start();
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        auto& popup = dynamic_cast<CPopAddNet&>(w);
        ui.click(L"btn_port_search");
        EXPECT_EQ(ui.text(L"btn_port_search"), L"Searching...");
        ASSERT_TRUE(ui.pumpUntil([&] { return !popup.searching(); }));
        EXPECT_EQ(ui.text(L"btn_port_search"), L"Search");
        const auto& found = popup.foundPrinters();
        std::wstring rows;
        for (const auto& f : found) rows += discovery::dottedText(f.address) + L":" + decimal(f.tcpPort) + L" ";
        ASSERT_EQ(ui.rowCount(L"listex_netsearch"), 2) << wideToUtf8(rows);
        // The found list has no fixed order, so the label printer's row is picked by its address.
        const int label = discovery::dottedText(found[0].address) == L"192.168.77.45" ? 0 : 1;
        EXPECT_EQ(found[label].state, PrinterState::PaperEnd);
        EXPECT_EQ(found[1 - label].name, L"RX-POS80 Ethernet");
        EXPECT_EQ(found[1 - label].state, PrinterState::Ready);

        // A single pick fills all three fields and starts no test, so no box is shown.
        ASSERT_TRUE(ui.pickRow(L"listex_netsearch", label));
        EXPECT_EQ(ui.text(L"edit_portname"), L"IP_192.168.77.45_9101");
        EXPECT_EQ(ui.text(L"edit_portaddr"), L"192.168.77.45");
        EXPECT_EQ(ui.text(L"edit_portnumber"), L"9101");
        EXPECT_TRUE(boxes.shown().empty());

        ASSERT_TRUE(ui.pickRow(L"listex_netsearch", 1 - label));
        // A second pick on the same row counts as a double click and starts a connection test with
        // the filled fields.
        ASSERT_TRUE(ui.pickRow(L"listex_netsearch", 1 - label));  // the double click
        EXPECT_EQ(ui.text(L"edit_portaddr"), L"192.168.77.31");
        ASSERT_TRUE(waitForBoxes(ui, 1));
        ASSERT_TRUE(ui.pumpUntil([&] { return !popup.connectionTest()->testRunning; }));
        // Add uses the fields the picks filled, so the returned name is IP_192.168.77.31.
        ui.click(L"btn_port_add");
    });
    std::wstring name;
    EXPECT_EQ(dialogs().addNetworkPort(name), 1);
    EXPECT_EQ(name, L"IP_192.168.77.31");
    EXPECT_EQ(boxTexts(), std::vector<std::wstring>{L"Connection successful"});
}

TEST_F(PopAddNetTest, ASearchThatFindsNothingSaysSoAndClosingMidSearchEndsIt) {
    putOnLan(machine, /*withPrinters=*/false);
    start();
    tk::headless::onNextModal([&](WindowImplBase& w) {
        UiDriver ui(w);
        auto& popup = dynamic_cast<CPopAddNet&>(w);
        ui.click(L"btn_port_search");
        // With an adapter but no printers, the first search ends with an empty list.
        ASSERT_TRUE(ui.pumpUntil([&] { return !popup.searching(); }));
        EXPECT_EQ(ui.rowCount(L"listex_netsearch"), 0);
        ui.click(L"btn_port_search");
        ui.click(L"btn_port_cancel");  // while the second search runs
    });
    std::wstring name;
    EXPECT_EQ(dialogs().addNetworkPort(name), 0);
    ASSERT_FALSE(boxTexts().empty());
    // The first box is the message for a search that found nothing, which points to the self-test
    // page.
    EXPECT_THAT(boxTexts().front(), ::testing::HasSubstr(L"self-test page"));
}

TEST(NetworkPortInputTest, AddressesAndPortNumbers) {
    for (const wchar_t* good : {L"192.168.1.100", L"0.0.0.0", L"255.255.255.255", L"10.0.0.1"})
        EXPECT_TRUE(isDottedIpv4(good)) << wideToUtf8(good);
    for (const wchar_t* bad : {L"", L"1.2.3", L"1.2.3.4.5", L"1..2.3", L"1.2.3.", L"256.1.1.1", L"01.2.3.4", L"1.2.3.a"})
        EXPECT_FALSE(isDottedIpv4(bad)) << wideToUtf8(bad);
    for (const wchar_t* good : {L"printer", L"POS-80.local", L"a1", L"3com"}) EXPECT_TRUE(isHostName(good));
    // All-digit names such as "1234" are refused, yet "3com" passes because it contains a letter.
    for (const wchar_t* bad : {L"", L"1234", L"a..b", L"a.", L"-a", L"a-", L"a b", L"a_b", L"打印机"})
        EXPECT_FALSE(isHostName(bad)) << wideToUtf8(bad);
    EXPECT_EQ(tcpPortOfText(L"1"), std::uint16_t{1});
    EXPECT_EQ(tcpPortOfText(L"65535"), std::uint16_t{65535});
    // Only plain decimal digits from 1 to 65535 are accepted: signs, spaces and letters all return
    // no port.
    for (const wchar_t* bad : {L"", L"0", L"65536", L"-1", L"+80", L" 80", L"8o"}) EXPECT_FALSE(tcpPortOfText(bad));
}

}  // namespace
}  // namespace pos

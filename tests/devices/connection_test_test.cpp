// The network connection test of the add-network-port popup, over real
// sockets against 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>

#include "app/app_context.h"
#include "base/text.h"
#include "devices/connection_test.h"
#include "output/loopback_peer.h"
#include "platform/sim/sim_machine.h"
#include "support/skin_files.h"
#include "toolkit/headless/held_message_boxes.h"

namespace pos {
namespace {

// Shows the result boxes through a recording message box service, so each test can read their
// text, caption, flags and owner.
class ConnectionTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(resources.loadLanguage(utf8ToWide(test::readSkinFile("lan_en.xml"))));
        // The handle only has to be distinct, so that a box's owner can be compared with the popup
        // window.
        popup.window = tk::WindowHandle{&windowToken};
    }
    Sockets& sockets() { return machine.platform().sockets; }
    // Runs the test synchronously and reports through message boxes. The return value is whether
    // the connection succeeded.
    bool run(const std::wstring& address, const std::wstring& portText) {
        return TestNetworkConnection(popup, address, portText, sockets(), connectionTestReport(context, boxes));
    }
    std::wstring lastBox() {
        const auto shown = boxes.shown();
        return shown.empty() ? L"" : shown.back().text;
    }

    sim::SimMachine machine;
    tk::ResourceManager resources;
    AppContext context{AppServices{machine.platform(), resources}};
    tk::RecordingMessageBoxes boxes;
    ConnectionTestPopup popup;
    int windowToken = 0;
};

// The peer accepts the connection. The test only connects and shuts down its sending side, so the
// peer sees a half-closed connection and no bytes.
TEST_F(ConnectionTestTest, PrinterThatAnswersIsReportedAndNothingIsSentToIt) {
    test::LoopbackPeer printer(sockets());
    ASSERT_TRUE(printer.listening());
    EXPECT_TRUE(run(L"127.0.0.1", decimal(printer.port())));
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, L"Connection successful");
    EXPECT_EQ(shown[0].caption, resources.getText(L"tip.dlgtitle"));
    EXPECT_EQ(shown[0].flags, tk::mb::kIconInformation);
    EXPECT_EQ(shown[0].owner, popup.window);
    EXPECT_FALSE(popup.testRunning);
    const auto got = printer.connections(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].bytes.empty());
    EXPECT_TRUE(got[0].halfClosed);
}

// With serve set to false, the peer listens and records connections but does not serve them.
TEST_F(ConnectionTestTest, HostNamesEmptyPortsAndRefusalsFail) {
    test::LoopbackPeer printer(sockets(), /*serve=*/false);
    ASSERT_TRUE(printer.listening());
    const std::wstring port = decimal(printer.port());
    // Only numeric addresses are used. "localhost" fails before any connection is attempted, which
    // connectionArrived confirms.
    EXPECT_FALSE(run(L"localhost", port));
    EXPECT_FALSE(printer.connectionArrived());  // nothing was resolved or sent
    EXPECT_EQ(lastBox(), L"Connection failed");

    // Empty port text reads as port 0, which cannot connect.
    EXPECT_FALSE(run(L"127.0.0.1", L""));  // port 0
    EXPECT_EQ(lastBox(), L"Connection failed");

    // A loopback port with no listener refuses the connection.
    EXPECT_FALSE(run(L"127.0.0.1", decimal(test::refusedLoopbackPort(sockets()))));
    EXPECT_EQ(lastBox(), L"Connection failed");
    EXPECT_EQ(boxes.shown().size(), 3u);
    EXPECT_FALSE(popup.testRunning);
}

// The port text is read like wtoi and then cut to 16 bits. For example, 65537 becomes 1 and -1
// becomes 65535. An overflowing number reads as the largest int, whose low 16 bits give 65535.
TEST_F(ConnectionTestTest, PortTextIsReadLikeWtoiAndCutToSixteenBits) {
    const std::pair<const wchar_t*, std::uint16_t> cases[] = {
        {L"9100", 9100}, {L"", 0}, {L"abc", 0}, {L"  42x", 42}, {L"+80", 80}, {L"65536", 0},
        {L"65537", 1}, {L"-1", 65535}, {L"99999999999999999999", 65535}};
    for (const auto& [text, port] : cases) EXPECT_EQ(portNumberOfText(text), port) << wideToUtf8(text);
}

// testRunning stays set until the result box has been closed, so a second press while the box is
// open starts nothing.
TEST_F(ConnectionTestTest, PressWhileTheResultBoxIsOpenStartsNothing) {
    test::LoopbackPeer printer(sockets());
    // These boxes stay open until release() is called, which keeps the first test running for as
    // long as needed.
    tk::HeldMessageBoxes held;
    popup.address = L"127.0.0.1";
    const std::wstring port = decimal(printer.port());

    // The address is taken from popup.address when the test starts, not from a parameter.
    auto first = StartNetworkConnectionTest(popup, port, sockets(), connectionTestReport(context, held));
    ASSERT_TRUE(first.valid());
    EXPECT_TRUE(popup.testRunning);
    ASSERT_TRUE(held.waitForBoxes(1));
    // The first result box is still open.
    popup.address = L"localhost";
    // An invalid future means nothing was started.
    EXPECT_FALSE(StartNetworkConnectionTest(popup, port, sockets(), connectionTestReport(context, held)).valid());
    held.release();
    ASSERT_EQ(first.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(first.get());
    EXPECT_FALSE(popup.testRunning);
    // Only the first box was shown, which proves the refused press produced no box of its own.
    EXPECT_EQ(held.texts(), std::vector<std::wstring>{L"Connection successful"});

    // Once it is closed, the next press runs, with the address typed since.
    auto second = StartNetworkConnectionTest(popup, port, sockets(), connectionTestReport(context, held));
    ASSERT_TRUE(second.valid());
    ASSERT_EQ(second.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // The second run uses "localhost", typed while the first box was open, so it fails.
    EXPECT_FALSE(second.get());
}

}  // namespace
}  // namespace pos

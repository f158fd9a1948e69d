// The network connection test of the add-network-port popup, over real
// sockets against 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "base/delivery_gate.h"
#include "base/text.h"
#include "output/connection_test.h"
#include "output/loopback_peer.h"
#include "platform/sim/sim_machine.h"
#include "support/skin_files.h"
#include "toolkit/headless/headless_window.h"
#include "toolkit/headless/recording_message_boxes.h"
#include "toolkit/window/system_messages.h"

namespace pos {
namespace {

class ConnectionTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(resources.loadLanguage(utf8ToWide(test::readSkinFile("lan_en.xml"))));
    }
    Sockets& sockets() { return machine.platform().sockets; }
    bool run(const std::wstring& address, const std::wstring& portText) {
        return TestNetworkConnection(*popup.state, owner, address, portText, sockets(),
                                     connectionTestReport(resources, boxes));
    }
    // The popup as the test's thread plays it: a window that, on the
    // answer's message, shows the answer waiting.
    void openPopup(tk::HeadlessWindow& window, const std::shared_ptr<DeliveryGate>& gate) {
        popup.window = tk::GatedWindow(gate, window.handle());
        popup.answerMessage = kAnswer;
        popup.address = L"127.0.0.1";
    }
    static constexpr std::uint32_t kAnswer = tk::wm::kUser + 7;
    std::wstring lastBox() {
        const auto shown = boxes.shown();
        return shown.empty() ? L"" : shown.back().text;
    }

    sim::SimMachine machine;
    tk::ResourceManager resources;
    tk::RecordingMessageBoxes boxes;
    ConnectionTestPopup popup;
    int windowToken = 0;
    tk::WindowHandle owner{&windowToken};
};

TEST_F(ConnectionTestTest, PrinterThatAnswersIsReportedAndNothingIsSentToIt) {
    test::LoopbackPeer printer(sockets());
    ASSERT_TRUE(printer.listening());
    EXPECT_TRUE(run(L"127.0.0.1", decimal(printer.port())));
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, L"Connection successful");
    EXPECT_EQ(shown[0].caption, resources.getText(L"tip.dlgtitle"));
    EXPECT_EQ(shown[0].flags, tk::mb::kIconInformation);
    EXPECT_EQ(shown[0].owner, owner);
    EXPECT_FALSE(popup.state->testRunning);
    const auto got = printer.connections(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].bytes.empty());
    EXPECT_TRUE(got[0].halfClosed);
}

TEST_F(ConnectionTestTest, UnknownHostNamesEmptyPortsAndRefusalsFail) {
    test::LoopbackPeer printer(sockets(), /*serve=*/false);
    ASSERT_TRUE(printer.listening());
    const std::wstring port = decimal(printer.port());
    EXPECT_FALSE(run(L"no-such-printer", port));
    EXPECT_FALSE(printer.connectionArrived());  // nothing was sent anywhere
    EXPECT_EQ(lastBox(),
              L"The host name no-such-printer could not be found: check the name, or use the printer's IP address.");

    EXPECT_FALSE(run(L"127.0.0.1", L""));  // port 0
    EXPECT_EQ(lastBox(), L"Connection failed");

    EXPECT_FALSE(run(L"127.0.0.1", decimal(test::refusedLoopbackPort(sockets()))));
    EXPECT_EQ(lastBox(), L"Connection failed");
    EXPECT_EQ(boxes.shown().size(), 3u);
    EXPECT_FALSE(popup.state->testRunning);
}

TEST_F(ConnectionTestTest, AHostNameTheMachineResolvesConnects) {
    test::LoopbackPeer printer(sockets(), /*serve=*/false);
    ASSERT_TRUE(printer.listening());
    EXPECT_TRUE(run(L"localhost", decimal(printer.port())));
    EXPECT_EQ(lastBox(), L"Connection successful");
    EXPECT_TRUE(printer.connectionArrived());
}

TEST_F(ConnectionTestTest, PortTextIsReadLikeWtoiAndCutToSixteenBits) {
    const std::pair<const wchar_t*, std::uint16_t> cases[] = {
        {L"9100", 9100}, {L"", 0}, {L"abc", 0}, {L"  42x", 42}, {L"+80", 80}, {L"65536", 0},
        {L"65537", 1}, {L"-1", 65535}, {L"99999999999999999999", 65535}};
    for (const auto& [text, port] : cases) EXPECT_EQ(portNumberOfText(text), port) << wideToUtf8(text);
}

// Boxes that, while one is open, let the test press the button again.
class BoxesPressingAgain final : public tk::MessageBoxes {
public:
    int show(tk::WindowHandle, const std::wstring& text, const std::wstring&, std::uint32_t) override {
        texts.push_back(text);
        if (whileOpen) whileOpen();
        return 1;
    }
    std::function<void()> whileOpen;
    std::vector<std::wstring> texts;
};

TEST_F(ConnectionTestTest, TheAnswerIsShownOnThePopupsThreadAndAPressWhileItsBoxIsOpenStartsNothing) {
    test::LoopbackPeer printer(sockets());
    BoxesPressingAgain box;
    const ConnectionTestReport report = connectionTestReport(resources, box);
    tk::HeadlessWindow window([&](std::uint32_t message, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (message == kAnswer) (void)ShowWaitingConnectionTestAnswer(popup, report);
        return 0;
    });
    JobRunner jobs;  // after what its jobs use: it joins them first
    openPopup(window, DeliveryGate::make());
    const std::wstring port = decimal(printer.port());
    const auto popupThread = std::this_thread::get_id();
    bool startedWhileOpen = true;
    box.whileOpen = [&] {
        EXPECT_EQ(std::this_thread::get_id(), popupThread);
        popup.address = L"no-such-printer";
        startedWhileOpen = StartNetworkConnectionTest(jobs, popup, port, sockets());
    };
    ASSERT_TRUE(StartNetworkConnectionTest(jobs, popup, port, sockets()));
    EXPECT_TRUE(popup.state->testRunning);
    ASSERT_TRUE(window.pumpUntil([&] { return !popup.state->testRunning; }, std::chrono::seconds(20)));
    EXPECT_FALSE(startedWhileOpen);
    EXPECT_EQ(popup.state->lastOutcome, 1);
    EXPECT_EQ(box.texts, std::vector<std::wstring>{L"Connection successful"});

    // Once it is closed, the next press runs, with the address typed since.
    box.whileOpen = nullptr;
    ASSERT_TRUE(StartNetworkConnectionTest(jobs, popup, port, sockets()));
    ASSERT_TRUE(window.pumpUntil([&] { return !popup.state->testRunning; }, std::chrono::seconds(20)));
    EXPECT_EQ(popup.state->lastOutcome, 0);
    ASSERT_EQ(box.texts.size(), 2u);
    EXPECT_NE(box.texts[1].find(L"no-such-printer"), std::wstring::npos);
}

TEST_F(ConnectionTestTest, AnAnswerForAPopupThatHasGoneReachesNobodyAndEndsTheTest) {
    test::LoopbackPeer printer(sockets());
    int heard = 0;
    tk::HeadlessWindow window([&](std::uint32_t, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        ++heard;
        return 0;
    });
    JobRunner jobs;
    const auto gate = DeliveryGate::make();
    openPopup(window, gate);
    const std::shared_ptr<const ConnectionTestState> state = popup.state;
    gate->close();  // the popup's window is going
    ASSERT_TRUE(StartNetworkConnectionTest(jobs, popup, decimal(printer.port()), sockets()));
    jobs.join(popup.job);
    window.pumpPending();
    // The worker made its connection, found the gate closed, ended the test
    // itself and told nobody.
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(state->testRunning);
    EXPECT_EQ(state->lastOutcome, 1);
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace pos

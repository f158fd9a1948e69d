// The network port popup's connection test as the popup holds it: the
// answer's box shown on the popup's thread, a press while it is open, and a
// popup that has gone. Over real sockets against 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "base/delivery_gate.h"
#include "base/text.h"
#include "output/loopback_peer.h"
#include "platform/sim/sim_machine.h"
#include "support/skin_files.h"
#include "toolkit/headless/headless_window.h"
#include "toolkit/headless/recording_message_boxes.h"
#include "toolkit/window/system_messages.h"
#include "ui/popups/connection_test_popup.h"

namespace pos {
namespace {

class ConnectionTestPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(resources.loadLanguage(utf8ToWide(test::readSkinFile("lan_en.xml"))));
    }
    Sockets& sockets() { return machine.platform().sockets; }
    // The popup as the test's thread plays it: a window that, on the
    // answer's message, shows the answer waiting.
    void openPopup(tk::HeadlessWindow& window, const std::shared_ptr<DeliveryGate>& gate) {
        popup.window = tk::GatedWindow(gate, window.handle());
        popup.answerMessage = kAnswer;
        popup.address = L"127.0.0.1";
    }
    // Starts the popup's test on `jobs`, as the application context does.
    bool start(JobRunner& jobs, const std::wstring& port) {
        return StartNetworkConnectionTest(popup, port,
                                          [&](std::wstring address, std::wstring portText, ConnectionTestAnswered answered) {
                                              return StartConnectionTest(jobs, std::move(address), std::move(portText),
                                                                         sockets(), std::move(answered));
                                          });
    }
    static constexpr std::uint32_t kAnswer = tk::wm::kUser + 7;

    sim::SimMachine machine;
    tk::ResourceManager resources;
    tk::RecordingMessageBoxes boxes;
    ConnectionTestPopup popup;
    int windowToken = 0;
    tk::WindowHandle owner{&windowToken};
};

TEST_F(ConnectionTestPopupTest, TheAnswerIsOneBoxOwnedByThePopupAndEndsTheTest) {
    test::LoopbackPeer printer(sockets());
    ASSERT_TRUE(printer.listening());
    popup.state->testRunning = true;
    const ConnectionTestAnswer answer = TryNetworkConnection(L"127.0.0.1", decimal(printer.port()), sockets());
    EXPECT_TRUE(ShowConnectionTestAnswer(*popup.state, boxes, owner, answer, resources));
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, L"Connection successful");
    EXPECT_EQ(shown[0].caption, resources.getText(L"tip.dlgtitle"));
    EXPECT_EQ(shown[0].flags, tk::mb::kIconInformation);
    EXPECT_EQ(shown[0].owner, owner);
    EXPECT_EQ(popup.state->lastOutcome, 1);
    EXPECT_FALSE(popup.state->testRunning);

    ConnectionTestAnswer unknown;
    unknown.address = L"no-such-printer";
    unknown.nameNotFound = true;
    EXPECT_FALSE(ShowConnectionTestAnswer(*popup.state, boxes, owner, unknown, resources));
    EXPECT_EQ(boxes.shown().back().text,
              L"The host name no-such-printer could not be found: check the name, or use the printer's IP address.");
    EXPECT_EQ(popup.state->lastOutcome, 0);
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

TEST_F(ConnectionTestPopupTest, TheAnswerIsShownOnThePopupsThreadAndAPressWhileItsBoxIsOpenStartsNothing) {
    test::LoopbackPeer printer(sockets());
    BoxesPressingAgain box;
    tk::HeadlessWindow window([&](std::uint32_t message, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (message == kAnswer) (void)ShowWaitingConnectionTestAnswer(popup, box, resources);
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
        startedWhileOpen = start(jobs, port);
    };
    ASSERT_TRUE(start(jobs, port));
    EXPECT_TRUE(popup.state->testRunning);
    ASSERT_TRUE(window.pumpUntil([&] { return !popup.state->testRunning; }, std::chrono::seconds(20)));
    EXPECT_FALSE(startedWhileOpen);
    EXPECT_EQ(popup.state->lastOutcome, 1);
    EXPECT_EQ(box.texts, std::vector<std::wstring>{L"Connection successful"});

    // Once it is closed, the next press runs, with the address typed since.
    box.whileOpen = nullptr;
    ASSERT_TRUE(start(jobs, port));
    ASSERT_TRUE(window.pumpUntil([&] { return !popup.state->testRunning; }, std::chrono::seconds(20)));
    EXPECT_EQ(popup.state->lastOutcome, 0);
    ASSERT_EQ(box.texts.size(), 2u);
    EXPECT_NE(box.texts[1].find(L"no-such-printer"), std::wstring::npos);
}

TEST_F(ConnectionTestPopupTest, AnAnswerForAPopupThatHasGoneReachesNobodyAndEndsTheTest) {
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
    ASSERT_TRUE(start(jobs, decimal(printer.port())));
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

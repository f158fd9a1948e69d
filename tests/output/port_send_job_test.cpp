// A test print from the port page to the port: the send job's worker and
// the outcome it gives back, and the context's operations that start it on a
// thread and show the outcome's box.
#include <gtest/gtest.h>

#include <chrono>

#include "app/app_context.h"
#include "app/use_cases/test_print.h"
#include "base/text.h"
#include "output/port_send_job.h"
#include "platform/sim/scenario_file.h"
#include "platform/sim/sim_machine.h"
#include "support/skin_files.h"
#include "toolkit/headless/recording_message_boxes.h"
#include "ui/window_messages.h"

namespace pos {
namespace {

constexpr const wchar_t* kFailureText = L"Write data failed. Please check if the port is correct!";

PortEntry port(PortKind kind, const std::wstring& name, const std::wstring& address) {
    PortEntry p;
    p.kind = kind;
    p.name = name;
    p.address = address;
    return p;
}

class PortSendJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::wstring error;
        ASSERT_TRUE(sim::loadScenario(machine,
                                      "<machine><ports><device path=\"\\\\?\\usb#printer\"/>"
                                      "<device path=\"LPT1:\" stall=\"1\"/></ports></machine>",
                                      ".", error))
            << wideToUtf8(error);
        ASSERT_TRUE(resources.loadLanguage(utf8ToWide(test::readSkinFile("lan_en.xml"))));
        context.mainWindow = tk::WindowHandle{&ownerToken};
        context.ports = {port(PortKind::Usb, L"USB001", L"\\\\?\\usb#printer"),
                         port(PortKind::Parallel, L"LPT1:", L"LPT1:"),
                         port(PortKind::Bluetooth, L"COM7:", L"COM7:")};
    }
    // The outcome of a started job, waited for with a generous real-time limit.
    static bool outcome(const JobOutcomePtr& sent) {
        EXPECT_TRUE(sent);
        const bool succeeded = waitForSuccess(sent, std::chrono::seconds(20));
        EXPECT_TRUE(sent && sent->finished());
        return succeeded;
    }
    std::vector<std::uint8_t> received() {
        std::lock_guard lock(machine.mutex);
        return machine.deviceIo.find(L"\\\\?\\usb#printer")->received;
    }

    sim::SimMachine machine;
    tk::ResourceManager resources;
    AppContext context{AppServices{machine.platform(), resources, kWindowMessageView}};
    tk::RecordingMessageBoxes boxes;
    int ownerToken = 0;
};

TEST_F(PortSendJobTest, WorkerNamesTheWriteFailureOnlyWhenTheSendFails) {
    const PortOutput output{machine.platform().deviceIo, machine.platform().sockets, {}};

    const PortSendOutcome sent = RunPortSendJob(PortSendJob{context.ports[0], {1, 2, 0}}, output);
    EXPECT_TRUE(sent.sent);
    EXPECT_TRUE(sent.succeeded());
    EXPECT_EQ(sent.answer, static_cast<int>(PrinterState::NotSupported));
    EXPECT_TRUE(sent.textId.empty());  // nothing to tell

    // The stalled parallel port: the write's time-out is the system's code.
    const PortSendOutcome stalled = RunPortSendJob(PortSendJob{context.ports[1], {1, 2, 0}}, output);
    EXPECT_FALSE(stalled.sent);
    EXPECT_FALSE(stalled.succeeded());
    EXPECT_EQ(stalled.answer, kNotSent);
    EXPECT_EQ(stalled.error, err::kWaitTimeout);
    EXPECT_EQ(stalled.textId, L"tip.writedatafailandcheckedport");
    EXPECT_EQ(outcomeSentence(stalled, [this](std::wstring_view id) { return resources.getText(id); }), kFailureText);

    // A Bluetooth port takes no raw output: nothing opened, no code.
    const PortSendOutcome bluetooth = RunPortSendJob(PortSendJob{context.ports[2], {1, 2, 0}}, output);
    EXPECT_FALSE(bluetooth.sent);
    EXPECT_EQ(bluetooth.error, 0u);
    EXPECT_EQ(bluetooth.textId, L"tip.writedatafailandcheckedport");
}

TEST_F(PortSendJobTest, TestPageTravelsOnItsOwnThreadAsACopyOfTestData) {
    context.settings.listModelId = 11;
    auto sent = context.buildTestDocument(0, boxes);
    // The worker has its own copy: a later build does not reach it.
    context.testData.assign(5, 0xEE);
    ASSERT_TRUE(outcome(sent));
    // The label, then the label printer's status request; it answers "ready".
    const auto got = received();
    ASSERT_EQ(got.size(), 848u + 3u);
    EXPECT_EQ(std::string(got.begin(), got.begin() + 19), "SIZE 60 mm, 40 mm\r\n");
    EXPECT_EQ(got[847], 0x00);
    EXPECT_EQ(std::string(got.end() - 3, got.end()), "\x1B!?");
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, L"The printer answered: ready.");
    EXPECT_EQ(shown[0].caption, resources.getText(L"tip.dlgtitle"));
    EXPECT_EQ(shown[0].owner, context.mainWindow);
}

TEST_F(PortSendJobTest, FailedSelfTestShowsTheWriteFailureBoxOwnedByTheMainWindow) {
    context.settings.listModelId = 6;
    for (int selected : {1, 2}) {  // a stalled parallel port; a Bluetooth port
        auto sent = context.buildSelfTest(selected, boxes);
        EXPECT_FALSE(outcome(sent));
    }
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& box : shown) {
        EXPECT_EQ(box.text, kFailureText);
        EXPECT_EQ(box.caption, resources.getText(L"tip.dlgtitle"));
        EXPECT_EQ(box.flags, tk::mb::kIconInformation);
        EXPECT_EQ(box.owner, context.mainWindow);
    }
}

TEST_F(PortSendJobTest, NothingIsSentWithoutAValidPortSelection) {
    for (int selected : {-1, 3, 1000}) EXPECT_FALSE(context.buildSelfTest(selected, boxes)) << selected;
    EXPECT_TRUE(machine.deviceIo.openedPaths.empty());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(context.testData, (std::vector<std::uint8_t>{0x1F, 0x11, 0x04, 0x00}));
}

// The command line's request: the use case waits for the send's end, tells
// the sentence in the current language and shows no box; the context's
// settings and test data stay as the wizard left them.
TEST_F(PortSendJobTest, ARequestedTestPrintEndsWithItsOutcomeAndSentence) {
    const auto limit = std::chrono::seconds(20);
    const int chosenModel = context.settings.listModelId;
    const auto unknown = runTestPrint(context, TestPrintRequest{11, L"USB009", false}, limit);
    EXPECT_EQ(unknown.error, err::kInvalidParameter);
    EXPECT_EQ(unknown.textId, L"cli.error.port");
    EXPECT_EQ(unknown.argument, L"USB009");
    EXPECT_TRUE(machine.deviceIo.openedPaths.empty());

    const auto label = runTestPrint(context, TestPrintRequest{11, L"USB001", false}, limit);
    ASSERT_TRUE(label.ok());
    EXPECT_TRUE(label.value.finished);
    EXPECT_TRUE(label.value.outcome.sent);
    EXPECT_EQ(label.value.outcome.answer, static_cast<int>(PrinterState::Ready));
    EXPECT_EQ(label.value.sentence, L"The printer answered: ready.");
    EXPECT_EQ(received().size(), 848u + 3u);

    const auto stalled = runTestPrint(context, TestPrintRequest{6, L"LPT1:", true}, limit);
    ASSERT_TRUE(stalled.ok());
    EXPECT_TRUE(stalled.value.finished);
    EXPECT_EQ(stalled.value.outcome.answer, kNotSent);
    EXPECT_EQ(stalled.value.sentence, kFailureText);

    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(context.testData.empty());
    EXPECT_EQ(context.settings.listModelId, chosenModel);
}

}  // namespace
}  // namespace pos

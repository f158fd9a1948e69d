// A logoff or shutdown while the wizard's install runs: the session's end
// is refused with the reason Windows shows, and a session that ends all the
// same waits in the window until the job has ended with the spooler running.
#include "ui/wizard_fixture.h"

#include <chrono>
#include <thread>

#include "base/text.h"
#include "toolkit/window/system_messages.h"

namespace pos::test {
namespace {

class SessionEndTest : public WizardTest {
protected:
    std::wstring blockReason() {
        std::lock_guard lock(machine.mutex);
        const auto it = machine.session.shutdownBlockReasons.find(window->handle().native);
        return it == machine.session.shutdownBlockReasons.end() ? std::wstring() : it->second;
    }
};

TEST_F(SessionEndTest, TheEndIsRefusedWithAReasonThenWaitsForTheJob) {
    loadScenario("remove-old-x64.xml");
    machine.spoolerPorts.ports.push_back(PortInfo2{L"COM3:", L"Local Port", L"Local Port"});
    ASSERT_TRUE(openWizard());
    auto u = ui();
    ASSERT_TRUE(u.selected(L"option_delete_olddriver"));

    // Without a job the session may end: no reason is given.
    (void)window->sendMessage(tk::wm::kQueryEndSession, 0, 0);
    EXPECT_EQ(blockReason(), L"");

    // The job takes its hold first thing; its first line then waits for
    // this thread, which pumps nothing until the session's end below.
    ASSERT_TRUE(u.click(L"btn_start_install"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!machine.platform().session.sessionEndHeld() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(machine.platform().session.sessionEndHeld());

    EXPECT_EQ(window->sendMessage(tk::wm::kQueryEndSession, 0, 0), 0);
    EXPECT_EQ(blockReason(), text(L"tip.sessionblock"));

    // The session ends all the same: the window returns only once the job
    // has ended, handling the job's lines meanwhile (it would otherwise
    // wait for itself).
    (void)window->sendMessage(tk::wm::kEndSession, 1, 0);
    EXPECT_FALSE(machine.platform().session.sessionEndHeld());
    EXPECT_EQ(blockReason(), L"");
    for (const auto& service : machine.services.services) EXPECT_EQ(service.state, svc::kRunning) << wideToUtf8(service.name);
    EXPECT_NE(logText().find(text(L"tip.installprintersuccess")), std::wstring::npos) << wideToUtf8(logText());
    ASSERT_TRUE(waitForInstall());
}

}  // namespace
}  // namespace pos::test

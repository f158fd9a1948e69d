// No failure told as success: what /remove, /install and the lists do when
// the spooler is stopped or refuses, and the exit codes that mean one thing
// each (the held lock, a log that cannot be opened, a test print without
// rights).
#include <gmock/gmock.h>

#include "app/install_lock.h"
#include "cli_test_support.h"
#include "cli/exit_codes.h"
#include "platform/sim/sim_session.h"
#include "spooler/services_to_restart.h"

namespace pos::test {
namespace {

using ::testing::HasSubstr;
namespace code = cli::exitcode;

// An older install of the 58 mm model, a driver and a queue to remove, and
// the spooler with a dependent service.
std::string oldInstall(const std::string& services, const std::string& faults = "") {
    return R"xml(<machine>
  <os architecture="x64" version="10.0" build="19045" uilanguage="1033"/>
  <clock tick="5000" time="2026-12-13 09:05:03.042"/>
  <spoolerports>
    <port name="USB001" monitor="USB Monitor" description="Virtual printer port for USB"/>
  </spoolerports>
  <spooler>
    <driver name="RX-POS58" environment="Windows x64" inf="C:\Store\rxpos58.inf_amd64\rxpos58.inf"/>
    <printer name="RX-POS58" driver="RX-POS58" port="USB001"/>
  </spooler>
  <services>)xml" + services + R"xml(</services>
  <faults>)xml" + faults + R"xml(</faults>
</machine>)xml";
}

constexpr const char* kSpoolerRunning = R"(<service name="Spooler"/>)";
constexpr const char* kStoppedForGood = R"(<service name="Spooler" state="stopped" starterror="1058"/>)";
constexpr const char* kSpoolerAndNotify =
    R"(<service name="Spooler"/><service name="PrintNotify" dependson="Spooler" stopdelay="300"/>)";

class CliTruthTest : public CliTest {
protected:
    std::uint32_t state(const wchar_t* service) {
        for (const auto& s : machine.services.services)
            if (equalsNoCase(s.name, service)) return s.state;
        return 0;
    }
    bool redLineHas(const std::string& text) {
        for (const auto& line : redLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(CliTruthTest, RemoveStartsAStoppedSpoolerAndRemovesTheModel) {
    // Left stopped by a cut run: before, both lists read empty and the
    // command said nothing and exited 0 with the driver still there.
    load(oldInstall(R"(<service name="Spooler" state="stopped"/>)"));
    EXPECT_EQ(run(L"/remove /model 6"), code::kSuccess);
    EXPECT_EQ(driversNamed(L"RX-POS58"), 0);
    EXPECT_EQ(printer(L"RX-POS58"), nullptr);
    EXPECT_EQ(state(L"Spooler"), svc::kRunning);
    EXPECT_TRUE(redLines().empty());
}

struct UnreadCase {
    const char* services;
    const char* faults;
    Win32Error reason;
    const wchar_t* line;
};

class CliUnreadListTest : public CliTruthTest, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(CliUnreadListTest, FailsTheRemovalInRedAndRemovesNothingByGuess) {
    const UnreadCase& c = GetParam();
    load(oldInstall(c.services, c.faults));
    EXPECT_EQ(run(c.line), code::kFailure) << logText();
    // An install may stop sooner, at its port (the same spooler): the port
    // list is read with the arguments, and its reason goes to the console.
    const std::string words = reason(c.reason).substr(0, reason(c.reason).rfind('('));
    const bool onConsole = std::wstring_view(c.line).starts_with(L"/install") &&
                           wideToUtf8(console()).find(words) != std::string::npos &&
                           wideToUtf8(console()).find("(" + std::to_string(c.reason) + ")") != std::string::npos;
    EXPECT_TRUE(onConsole || redLineHas(reason(c.reason))) << logText() << wideToUtf8(console());
    if (std::wstring_view(c.line).starts_with(L"/remove")) {
        EXPECT_TRUE(redLineHas("The installed printers and drivers could not be read")) << logText();
    }
    EXPECT_NE(printer(L"RX-POS58"), nullptr);
}


INSTANTIATE_TEST_SUITE_P(
    Cases, CliUnreadListTest,
    ::testing::Values(
        // The spooler does not start again: still 1722 on the second read.
        UnreadCase{kStoppedForGood, "", spool::kRpcServerUnavailable, L"/remove /model 6 /quiet"},
        UnreadCase{kStoppedForGood, "", spool::kRpcServerUnavailable,
                   L"/install /model 6 /port USB001 /removeold /quiet"},
        // A running spooler that refuses a list.
        UnreadCase{kSpoolerRunning, R"(<fail op="EnumPrintersW" error="5"/>)", err::kAccessDenied, L"/remove /model 6 /quiet"},
        UnreadCase{kSpoolerRunning, R"(<fail op="EnumPrintersW" error="5"/>)", err::kAccessDenied,
                   L"/install /model 6 /port USB001 /removeold /quiet"},
        UnreadCase{kSpoolerRunning, R"(<fail op="EnumPrinterDriversW" error="1722"/>)", spool::kRpcServerUnavailable,
                   L"/remove /model 6 /quiet"}));

struct RefusedCase {
    const char* fault;
    const wchar_t* line;
};

class CliRefusedDeleteTest : public CliTruthTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(CliRefusedDeleteTest, FailsTheCommand) {
    load(oldInstall(kSpoolerRunning, GetParam().fault));
    EXPECT_EQ(run(GetParam().line), code::kFailure);
    EXPECT_THAT(logText(), HasSubstr(" INFO  Exit code: 1603\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliRefusedDeleteTest,
    ::testing::Values(RefusedCase{R"(<fail op="DeletePrinter" error="5"/>)", L"/remove /model 6"},
                      RefusedCase{R"(<fail op="DeletePrinterDriverW" error="3001"/>)", L"/remove /model 6"},
                      RefusedCase{R"(<fail op="DeletePrinterDriverPackageW" error="3015"/>)", L"/remove /model 6"},
                      // Before, /install /removeold kept only "restart needed"
                      // and exited 0 or 3010 after a refused delete.
                      RefusedCase{R"(<fail op="DeletePrinter" error="5"/>)", L"/install /model 6 /port USB001 /removeold"},
                      RefusedCase{R"(<fail op="DeletePrinterDriverW" error="3001"/>)",
                                  L"/install /model 6 /port USB001 /removeold"}));

TEST_F(CliTruthTest, TheSpoolerAndItsDependentsRunAgainAfterTheRemoval) {
    // PrintNotify ran before: it is stopped for the spooler's stop and
    // started after it (before, it stayed stopped).
    load(oldInstall(kSpoolerAndNotify));
    EXPECT_EQ(run(L"/remove /model 6"), code::kSuccess);
    EXPECT_EQ(state(L"Spooler"), svc::kRunning);
    EXPECT_EQ(state(L"PrintNotify"), svc::kRunning);
}

TEST_F(CliTruthTest, AStopPastItsLimitIsStartedAgainAndToldWhenItCannotBe) {
    // A stop that hangs past its 30 s: started again all the same (before,
    // no start was tried); a spooler that cannot leave its pending stop is
    // told in red and fails the run.
    load(oldInstall(R"(<service name="Spooler" stophangs="true" waithint="10000"/>)"));
    EXPECT_EQ(run(L"/remove /model 6"), code::kFailure);
    EXPECT_TRUE(redLineHas("Failed to start the print service")) << logText();
}

TEST_F(CliTruthTest, ADependentThatDoesNotStartAgainIsToldWithItsReason) {
    load(oldInstall(R"(<service name="Spooler"/><service name="PrintNotify" dependson="Spooler" stopdelay="300"/>)",
                    R"(<fail op="StartServiceW" subject="PrintNotify" error="1058"/>)"));
    EXPECT_EQ(run(L"/remove /model 6"), code::kFailure);
    EXPECT_TRUE(redLineHas("The service PrintNotify could not be started again.")) << logText();
    EXPECT_TRUE(redLineHas(reason(1058))) << logText();
    EXPECT_EQ(state(L"Spooler"), svc::kRunning);
}

TEST_F(CliTruthTest, AnInstallWithoutARemovalStartsWhatACutRunLeftStopped) {
    // A run cut after it stopped PrintNotify with the spooler left the name
    // kept. An install without /removeold stops nothing itself, yet starts
    // it and forgets it (before, only a removal read the name); one that
    // cannot start keeps the name, is told with its reason and fails.
    constexpr const char* kNotifyLeftStopped =
        R"(<service name="Spooler"/><service name="PrintNotify" dependson="Spooler" state="stopped"/>)";
    load(oldInstall(kNotifyLeftStopped));
    ASSERT_EQ(keepServicesToRestart(machine.platform().registry, {L"PrintNotify"}), 0u);
    EXPECT_EQ(run(L"/install /model 6 /port USB001"), code::kSuccess);
    EXPECT_EQ(state(L"PrintNotify"), svc::kRunning);
    EXPECT_THAT(logText(), HasSubstr("The service PrintNotify, which an earlier run had stopped, is running again."));
    EXPECT_TRUE(readServicesToRestart(machine.platform().registry).empty());

    load(oldInstall(kNotifyLeftStopped, R"(<fail op="StartServiceW" subject="PrintNotify" error="1058"/>)"));
    ASSERT_EQ(keepServicesToRestart(machine.platform().registry, {L"PrintNotify"}), 0u);
    EXPECT_EQ(run(L"/install /model 6 /port USB001"), code::kFailure);
    EXPECT_TRUE(redLineHas("The service PrintNotify could not be started again.")) << logText();
    EXPECT_TRUE(redLineHas(reason(1058))) << logText();
    EXPECT_EQ(readServicesToRestart(machine.platform().registry), std::vector<std::wstring>{L"PrintNotify"});
}

TEST_F(CliTruthTest, ADefaultPrinterOrPortChangeRefusedFailsTheInstall) {
    // Before, the result was dropped and the install logged success.
    load(oldInstall(kSpoolerRunning, R"(<fail op="SetDefaultPrinterW" error="5"/>)"));
    EXPECT_EQ(run(L"/install /model 6 /port USB001 /default /removeold"), code::kFailure);
    EXPECT_TRUE(redLineHas("RX-POS58 could not be made the default printer.")) << logText();
    EXPECT_TRUE(redLineHas(reason(5)));
    EXPECT_NE(printer(L"RX-POS58"), nullptr);
}

TEST_F(CliTruthTest, AListThatCannotBeReadIs1603NotAnEmptyList) {
    load(oldInstall(kSpoolerRunning, R"(<fail op="EnumPortsW" error="5"/>)"));
    EXPECT_EQ(run(L"/list-ports"), code::kFailure);
    EXPECT_THAT(console(), HasSubstr(L"The ports could not be read: "));
    EXPECT_THAT(console(), HasSubstr(L"Access is denied."));
    // An install cannot check its port either: not "no such port" (87).
    EXPECT_EQ(run(L"/install /model 6 /port USB001"), code::kFailure);

    // The USB printers, with the device installer refusing every list.
    machine.faults.clear();
    machine.faults.add(sim::FaultRule{L"SetupDiGetClassDevsW", L"", err::kAccessDenied, -1, 0});
    EXPECT_EQ(run(L"/list-usb"), code::kFailure);
    EXPECT_THAT(console(), HasSubstr(L"The USB printers could not be read: Access is denied."));
}

TEST_F(CliTruthTest, ExitCodesWithOneMeaningEach) {
    load(oldInstall(kSpoolerRunning));
    // A lock that could not be made is no reason to try again later.
    machine.faults.add(sim::FaultRule{L"CreateMutexW", L"", err::kAccessDenied, 1, 0});
    EXPECT_EQ(run(L"/remove /model 6"), code::kFailure);
    EXPECT_THAT(console(), HasSubstr(L"Could not check for another installation: Access is denied."));
    {
        std::unique_ptr<NamedLock> held;
        ASSERT_EQ(acquireInstallLock(machine.platform().session, held), err::kSuccess);
        EXPECT_EQ(run(L"/remove /model 6"), code::kAnotherInstall);
    }
    // A log path that passes its checks but cannot be opened fails every
    // command alike.
    machine.faults.add(sim::FaultRule{L"CreateFileW", L"", err::kAccessDenied, -1, 0});
    EXPECT_EQ(run(L"/list-models /log C:\\Deploy\\models.log"), code::kFailure);
    EXPECT_EQ(run(L"/remove /model 6 /log C:\\Deploy\\remove.log"), code::kFailure);
    machine.faults.clear();
    // A test print that needs a new port without rights: 740, never 5
    // (paper end).
    machine.session.elevated = false;
    EXPECT_EQ(run(L"/testprint /model 6 /port IP_new /address 192.168.1.9 /tcpport 9100"), code::kElevationRequired);
}

class CliSessionEndTest : public CliTruthTest, public ::testing::WithParamInterface<sim::ConsoleEvent> {};

TEST_P(CliSessionEndTest, TheConsolesCloseLogoffAndShutdownWaitForTheJob) {
    // Before, the handler took only Ctrl+C and Ctrl+Break: these ended the
    // process in the middle of the removal, the spooler stopped.
    load(oldInstall(kSpoolerAndNotify));
    bool held = false;
    int pressed = 0;
    machine.faults.setCallHook([&](std::wstring_view operation, std::wstring_view) {
        if (pressed == 0 && operation == L"DeletePrinterDriverW") {
            ++pressed;
            held = sim::pressConsoleKey(machine, GetParam());
        }
    });
    EXPECT_EQ(run(L"/remove /model 6 /quiet"), code::kSuccess);
    machine.faults.setCallHook(nullptr);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(held) << "the session's end would have cut the removal";
    EXPECT_TRUE(machine.session.endWaitedForJob);
    // After the job no hold is left: the next end event ends the process.
    EXPECT_FALSE(sim::pressConsoleKey(machine, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Events, CliSessionEndTest,
                         ::testing::Values(sim::ConsoleEvent::Close, sim::ConsoleEvent::Logoff,
                                           sim::ConsoleEvent::Shutdown));

}  // namespace
}  // namespace pos::test

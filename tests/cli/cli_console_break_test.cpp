// Ctrl+C and Ctrl+Break in the console while /install or /remove runs, at
// each phase of the job, quiet and with the progress window's worker: the
// process is not ended, the job goes on to its end, the machine matches the
// log, and the command ends with the job's own exit code.
#include <gmock/gmock.h>

#include "cli_test_support.h"
#include "headless_progress.h"
#include "cli/exit_codes.h"
#include "platform/sim/sim_session.h"

namespace pos::test {
namespace {

using ::testing::HasSubstr;
namespace code = cli::exitcode;

// An older install of the 58 mm model: a driver and a queue to remove.
constexpr const char* kOldInstall = R"xml(<machine>
  <os architecture="x64" version="10.0" build="19045" uilanguage="1033"/>
  <clock tick="5000" time="2026-12-13 09:05:03.042"/>
  <spoolerports>
    <port name="USB001" monitor="USB Monitor" description="Virtual printer port for USB"/>
  </spoolerports>
  <spooler>
    <driver name="RX-POS58" environment="Windows x64" inf="C:\Store\rxpos58.inf_amd64\rxpos58.inf"/>
    <printer name="RX-POS58" driver="RX-POS58" port="USB001"/>
  </spooler>
</machine>)xml";

struct BreakCase {
    const wchar_t* line;
    const wchar_t* during;  // the system call in which the key is pressed
    sim::ConsoleEvent event;
    bool window;             // the job runs on the progress window's worker
    Win32Error fail;         // that call fails (once), or 0
    int exitCode;
};

class CliConsoleBreakTest : public CliTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(CliConsoleBreakTest, TheJobFinishesAndTheExitCodeIsTheJobs) {
    const BreakCase& c = GetParam();
    load(kOldInstall);
    if (c.fail) machine.faults.add(sim::FaultRule{c.during, L"", c.fail, 1, 0});
    int pressed = 0;
    bool held = true;
    machine.faults.setCallHook([&](std::wstring_view operation, std::wstring_view) {
        if (pressed == 0 && operation == c.during) {
            ++pressed;
            held = sim::pressConsoleKey(machine, c.event);
        }
    });

    const cli::ParsedCommand command = cli::parseCommandLine(cli::splitCommandLine(c.line));
    cli::CommandOutput out(context, machine.platform().session, boxes, command.value.quiet,
                           c.window ? HeadlessProgress::factory() : nullptr);
    const int exitCode = cli::runCommand(command, c.line, out);
    machine.faults.setCallHook(nullptr);

    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(held) << "the key would have ended the process in the middle of the job";
    EXPECT_EQ(exitCode, c.exitCode);
    EXPECT_FALSE(context.jobs.anyRunning());
    const std::string log = logText();
    EXPECT_THAT(log, HasSubstr(" INFO  Exit code: " + std::to_string(c.exitCode) + "\r\n"));
    // The removal ran to its end (an install registers the driver afresh),
    // the spooler runs, and the new queue exists exactly when the command
    // says it was made.
    EXPECT_EQ(driversNamed(L"RX-POS58"), std::wstring_view(c.line).find(L"/remove") == 0 ? 0 : 1);
    for (const auto& service : machine.services.services)
        if (equalsNoCase(service.name, L"Spooler")) {
            EXPECT_EQ(service.state, svc::kRunning);
        }
    if (std::wstring_view(c.line).find(L"/install") == 0) {
        EXPECT_EQ(printer(L"RX-POS58") != nullptr, c.exitCode == code::kSuccess) << log;
    } else {
        EXPECT_EQ(printer(L"RX-POS58"), nullptr);
    }
}

constexpr wchar_t kInstallRemovingOld[] = L"/install /model 6 /port USB001 /removeold /quiet";
constexpr wchar_t kInstallWithWindow[] = L"/install /model 6 /port USB001 /removeold";
constexpr wchar_t kRemove[] = L"/remove /model 6 /quiet";
constexpr wchar_t kRemoveWithWindow[] = L"/remove /model 6";

INSTANTIATE_TEST_SUITE_P(
    Phases, CliConsoleBreakTest,
    ::testing::Values(
        // The removal before the spooler stops, while it is stopped, the staging,
        // the queue's creation.
        BreakCase{kInstallRemovingOld, L"DeletePrinter", sim::ConsoleEvent::CtrlC, false, 0, code::kSuccess},
        BreakCase{kInstallRemovingOld, L"StartServiceW", sim::ConsoleEvent::CtrlBreak, false, 0, code::kSuccess},
        BreakCase{kInstallRemovingOld, L"GetPrinterDriverDirectoryW", sim::ConsoleEvent::CtrlC, false, 0,
                  code::kSuccess},
        BreakCase{kInstallRemovingOld, L"AddPrinterW", sim::ConsoleEvent::CtrlBreak, false, 0, code::kSuccess},
        BreakCase{kInstallWithWindow, L"AddPrinterDriverExW", sim::ConsoleEvent::CtrlC, true, 0, code::kSuccess},
        // A job that fails ends with its own failure, not with the key's.
        BreakCase{kInstallRemovingOld, L"AddPrinterW", sim::ConsoleEvent::CtrlC, false, 5, code::kFailure},
        BreakCase{kInstallWithWindow, L"AddPrinterW", sim::ConsoleEvent::CtrlBreak, true, 5, code::kFailure},
        BreakCase{kRemove, L"DeletePrinterDriverW", sim::ConsoleEvent::CtrlC, false, 0, code::kSuccess},
        BreakCase{kRemoveWithWindow, L"DeletePrinter", sim::ConsoleEvent::CtrlBreak, true, 0, code::kSuccess}));

// A command that changes nothing (a list) keeps the system's default: the
// key ends it.
TEST_F(CliTest, AListCommandLeavesCtrlCToTheSystem) {
    load(kOldInstall);
    EXPECT_EQ(run(L"/list-models"), code::kSuccess);
    EXPECT_FALSE(sim::pressConsoleKey(machine, sim::ConsoleEvent::CtrlC));
}

}  // namespace
}  // namespace pos::test

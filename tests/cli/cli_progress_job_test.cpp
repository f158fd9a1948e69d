// /install and /remove with the progress window: the job runs on a worker on
// inputs taken before it started and hands its end back to the command's
// thread. That thread may read the context meanwhile (as a window's loop
// does): nothing of it changes under it, and the end is stored afterwards.
#include <gmock/gmock.h>

#include "cli_test_support.h"
#include "cli/exit_codes.h"
#include "headless_progress.h"

namespace pos::test {
namespace {

namespace code = cli::exitcode;

constexpr const char* kOldQueue = R"xml(<machine>
  <os architecture="x64" version="10.0" build="19045" uilanguage="1033"/>
  <spoolerports><port name="USB001" monitor="USB Monitor"/></spoolerports>
  <spooler>
    <driver name="RX-POS58" environment="Windows x64" inf="C:\Store\rxpos58.inf_amd64\rxpos58.inf"/>
    <printer name="RX-POS58" driver="RX-POS58" port="USB001"/>
  </spooler>
</machine>)xml";

class CliProgressJobTest : public CliTest {
protected:
    int runWithWindow(const std::wstring& line, std::function<void()> whileWaiting) {
        const cli::ParsedCommand command = cli::parseCommandLine(cli::splitCommandLine(line));
        cli::CommandOutput out(context, machine.platform().session, boxes, command.value.quiet, HeadlessProgress::factory(std::move(whileWaiting)));
        return cli::runCommand(command, line, out);
    }
};

TEST_F(CliProgressJobTest, AnInstallNamedByTheCommandLeavesTheModelsNameAndHandsItsNameBack) {
    load(kOldQueue);
    int reads = 0;
    std::wstring setName;
    const int exitCode = runWithWindow(L"/install /model 6 /port USB001 /removeold /name \"Front counter\"", [&] {
        setName = context.modelDriverSets.at(6).printerName;
        (void)context.settings.printerName.size();
        (void)context.printersToDelete.size();
        (void)context.driversToDelete.size();
        ++reads;
    });
    EXPECT_EQ(exitCode, code::kSuccess);
    EXPECT_GT(reads, 0);
    // /name is the job's own: the model keeps its name throughout.
    EXPECT_EQ(setName, L"RX-POS58");
    EXPECT_EQ(context.modelDriverSets.at(6).printerName, L"RX-POS58");
    ASSERT_NE(printer(L"Front counter"), nullptr);
    EXPECT_EQ(printer(L"RX-POS58"), nullptr);
    // What the job decided is in the context once the command has it back.
    EXPECT_EQ(context.settings.printerName, L"Front counter");
    EXPECT_TRUE(context.printersToDelete.empty());
    EXPECT_FALSE(context.jobs.anyRunning());
}

TEST_F(CliProgressJobTest, ARemovalWorksOnItsOwnListsAndTheCommandEmptiesTheContexts) {
    load(kOldQueue);
    std::size_t listed = 0;
    const int exitCode = runWithWindow(L"/remove /model 6", [&] {
        listed = context.printersToDelete.size() + context.driversToDelete.size();
    });
    EXPECT_EQ(exitCode, code::kSuccess);
    // The job reads and chooses on its own thread, into its own lists: the
    // context's stay untouched while it runs.
    EXPECT_EQ(listed, 0u);
    EXPECT_EQ(printer(L"RX-POS58"), nullptr);
    EXPECT_EQ(driversNamed(L"RX-POS58"), 0);
    EXPECT_TRUE(context.printersToDelete.empty());
    EXPECT_TRUE(context.driversToDelete.empty());
}

}  // namespace
}  // namespace pos::test

// An unattended install or removal run again on what an earlier run (cut
// short, or whole) left: it keeps the model's queue already on the port and
// finds the model's driver packages left without their driver.
#include <gmock/gmock.h>

#include "cli_test_support.h"
#include "cli/exit_codes.h"

namespace pos::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace code = cli::exitcode;

using CliRerunTest = CliTest;

int queuesOfModel(sim::SimMachine& m) {
    int n = 0;
    for (const auto& p : m.spooler.printers) n += p.driverName == L"RX-POS58" ? 1 : 0;
    return n;
}

TEST_F(CliRerunTest, InstallKeepsTheModelsQueueOnThePortAndSaysSo) {
    load(kShopPc);
    ASSERT_EQ(run(L"/install /model 6 /port USB001"), code::kSuccess);
    const std::size_t before = logText().size();
    EXPECT_EQ(run(L"/install /model 6 /port USB001 /default"), code::kSuccess);
    EXPECT_EQ(queuesOfModel(machine), 1);
    ASSERT_NE(printer(L"RX-POS58"), nullptr);
    EXPECT_EQ(printer(L"RX-POS58 (1)"), nullptr);
    // Kept, and made the default as asked; one line says so.
    EXPECT_EQ(machine.spooler.defaultPrinter, L"RX-POS58");
    const std::string again = logText().substr(before);
    EXPECT_THAT(again, HasSubstr(" INFO  " + wideToUtf8(fillFormat(resources.getText(L"tip.reusequeue"), L"RX-POS58"))));
    EXPECT_THAT(again, HasSubstr(" INFO  Printer name:RX-POS58\r\n"));
}

TEST_F(CliRerunTest, InstallNamesANewQueueWhenNoQueueOfTheModelIsOnThePort) {
    // The model's queue on another port, another driver's queue on this one,
    // and a queue of the model's driver under another name: none is kept.
    load(R"xml(<machine>
      <os architecture="x64" version="10.0" build="19045" uilanguage="1033"/>
      <spooler>
        <driver name="RX-POS58" environment="Windows x64"/><driver name="Other" environment="Windows x64"/>
        <printer name="RX-POS58" driver="RX-POS58" port="COM1:"/>
        <printer name="RX-POS58 (1)" driver="Other" port="USB001"/>
        <printer name="Front" driver="RX-POS58" port="USB001"/>
      </spooler>
      <spoolerports><port name="USB001"/><port name="COM1:"/></spoolerports>
    </machine>)xml");
    EXPECT_EQ(run(L"/install /model 6 /port USB001"), code::kSuccess);
    ASSERT_NE(printer(L"RX-POS58 (2)"), nullptr);
    EXPECT_EQ(printer(L"RX-POS58 (2)")->portName, L"USB001");
    const std::wstring reuse = resources.getText(L"tip.reusequeue");
    EXPECT_THAT(logText(), Not(HasSubstr(wideToUtf8(reuse.substr(reuse.find(L"%s") + 2)))));
}

TEST_F(CliRerunTest, RemoveDeletesTheModelsPackageLeftWithoutItsDriverAndKeepsOneInUse) {
    // A cut fell between the x86 driver's delete and its package's: the
    // package is in the store with no driver. The x64 one still has its driver.
    load(R"xml(<machine>
      <os architecture="x64" version="10.0" build="19045" uilanguage="1033"/>
      <spooler>
        <driver name="RX-POS58" environment="Windows x64"
                inf="C:\Windows\System32\DriverStore\FileRepository\rxpos58.inf_amd64_5a1c\rxpos58.inf"/>
        <package inf="C:\Windows\System32\DriverStore\FileRepository\rxpos58.inf_x86_77d2\rxpos58.inf"/>
        <package inf="C:\Windows\System32\DriverStore\FileRepository\other.inf_x86_1111\other.inf"/>
      </spooler>
    </machine>)xml");
    EXPECT_EQ(run(L"/remove /model 6"), code::kSuccess);
    EXPECT_TRUE(machine.spooler.drivers.empty());
    // Both of the model's packages are gone (the x64 one with its driver,
    // the x86 one as an orphan); another maker's package stays.
    EXPECT_EQ(machine.spooler.packages,
              std::vector<std::wstring>{L"C:\\Windows\\System32\\DriverStore\\FileRepository\\other.inf_x86_1111\\other.inf"});
    EXPECT_FALSE(sim::simFolderExists(machine, L"C:\\Windows\\System32\\DriverStore\\FileRepository\\rxpos58.inf_x86_77d2"));
    EXPECT_THAT(logText(), HasSubstr(wideToUtf8(fillFormat(
                               resources.getText(L"tip.orphanpackage"),
                               L"C:\\Windows\\system32\\DriverStore\\FileRepository\\rxpos58.inf_x86_77d2\\RXPOS58.inf"))));
    EXPECT_TRUE(redLines().empty() ||
                redLines() == std::vector<std::string>{wideToUtf8(resources.getText(L"tip.nodriverfiles"))});
}

}  // namespace
}  // namespace pos::test

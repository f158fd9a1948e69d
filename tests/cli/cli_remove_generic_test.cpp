// /remove in every environment the model's driver is registered in, and the
// queue on the system's "Generic / Text Only" driver for an archive without
// driver files.
#include <gmock/gmock.h>

#include "cli_test_support.h"
#include "cli/exit_codes.h"
#include "ui/window_messages.h"

namespace pos::test {
namespace {

using ::testing::HasSubstr;
namespace code = cli::exitcode;

// The 58 mm model registered natively and, by an older 32-bit installer, in
// "Windows NT x86", each with its package; another maker's driver in both.
constexpr const char* kTwoEnvironments = R"xml(<machine>
  <os architecture="x64" version="10.0"/>
  <spoolerports><port name="USB001"/></spoolerports>
  <spooler>
    <driver name="RX-POS58" environment="Windows x64" inf="C:\Store\rxpos58.inf_amd64\rxpos58.inf"/>
    <driver name="RX-POS58" environment="Windows NT x86" inf="C:\Store\rxpos58.inf_x86\rxpos58.inf"/>
    <driver name="Kitchen 80" environment="Windows x64" inf="C:\Store\k80.inf_amd64\k80.inf"/>
    <driver name="Kitchen 80" environment="Windows NT x86" inf="C:\Store\k80.inf_x86\k80.inf"/>
    <printer name="RX-POS58" driver="RX-POS58" port="USB001"/>
    <printer name="Kitchen" driver="Kitchen 80" port="USB001"/>
  </spooler>
</machine>)xml";

using CliRemoveTest = CliTest;

TEST_F(CliRemoveTest, RemovesTheModelsDriverAndPackageFromEveryEnvironment) {
    load(kTwoEnvironments);
    EXPECT_EQ(run(L"/remove /model 6"), code::kSuccess);
    EXPECT_EQ(driversNamed(L"RX-POS58"), 0);
    EXPECT_EQ(driversNamed(L"Kitchen 80"), 2);
    EXPECT_THAT(machine.spooler.packages,
                ::testing::UnorderedElementsAre(L"C:\\Store\\k80.inf_amd64\\k80.inf", L"C:\\Store\\k80.inf_x86\\k80.inf"));
    ASSERT_EQ(machine.spooler.printers.size(), 1u);
    EXPECT_EQ(machine.spooler.printers[0].printerName, L"Kitchen");
    const std::string log = logText();
    EXPECT_THAT(log, HasSubstr(" INFO  Start deleting driver:RX-POS58\r\n"));
    EXPECT_THAT(log, HasSubstr(" INFO  Start deleting driver:RX-POS58 (Windows NT x86)\r\n"));
    EXPECT_THAT(log, HasSubstr(" INFO  Start deleting package:RX-POS58 (Windows NT x86)\r\n"));
    EXPECT_TRUE(redLines().empty());
}

TEST_F(CliRemoveTest, InstallWithRemoveOldClearsBothEnvironmentsFirst) {
    load(kTwoEnvironments);
    EXPECT_EQ(run(L"/install /model 6 /port USB001 /removeold"), code::kSuccess);
    // The fresh registration is the native one only.
    ASSERT_EQ(driversNamed(L"RX-POS58"), 1);
    for (const auto& d : machine.spooler.drivers)
        if (d.name == L"RX-POS58") {
            EXPECT_EQ(d.environment, L"Windows x64");
        }
    EXPECT_NE(printer(L"RX-POS58"), nullptr);
}

TEST_F(CliRemoveTest, WithoutDriverFilesTheInstallNeedsGeneric) {
    load(kTwoEnvironments);
    usePackage(false);
    EXPECT_EQ(run(L"/install /model 6 /port USB001"), code::kFailure);
    EXPECT_EQ(machine.spooler.printers.size(), 2u);
    const auto red = redLines();
    ASSERT_EQ(red.size(), 1u);
    EXPECT_THAT(red[0], HasSubstr("no driver files for this model"));
}

TEST_F(CliRemoveTest, GenericQueueFromTheSystemsInfPresentMissingOrRefused) {
    const struct {
        const char* inbox;
        int exitCode;
        Win32Error reason;
    } cases[] = {{"present", code::kSuccess, 0}, {"missing", code::kFailure, 1168}, {"refused", code::kFailure, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inbox);
        sim::SimMachine fresh;
        AppContext freshContext(AppServices{fresh.platform(), resources, kWindowMessageView});
        freshContext.languageId = kLangEnglish;
        std::wstring error;
        ASSERT_TRUE(sim::loadScenario(fresh,
                                      std::string("<machine><os architecture=\"x64\" version=\"10.0\"/>"
                                                  "<spoolerports><port name=\"COM1:\"/></spoolerports><spooler inbox=\"") +
                                          c.inbox + "\"/></machine>",
                                      ".", error));
        usePackage(false);
        const std::wstring line = L"/install /model 6 /port COM1: /generic";
        const cli::ParsedCommand command = cli::parseCommandLine(cli::splitCommandLine(line));
        cli::CommandOutput out(freshContext, machine.platform().session, boxes, false);
        EXPECT_EQ(cli::runCommand(command, line, out), c.exitCode);

        const auto bytes = sim::simFileContent(fresh, kDefaultLog);
        ASSERT_TRUE(bytes.has_value());
        const std::string log(bytes->begin(), bytes->end());
        EXPECT_THAT(log, HasSubstr("\"Generic / Text Only\" driver"));
        const PrinterInfo2* queue = nullptr;
        for (const auto& p : fresh.spooler.printers)
            if (p.printerName == L"RX-POS58") queue = &p;
        if (c.exitCode == code::kSuccess) {
            ASSERT_NE(queue, nullptr);
            EXPECT_EQ(queue->driverName, L"Generic / Text Only");
            EXPECT_EQ(queue->portName, L"COM1:");
            EXPECT_EQ(log.find(" ERROR "), std::string::npos);
        } else {
            EXPECT_EQ(queue, nullptr);
            // The print UI was tried as well, and the last red line names
            // the system's reason.
            ASSERT_FALSE(fresh.shell.runs.empty());
            EXPECT_THAT(fresh.shell.runs.back().parameters, HasSubstr(L"/ia /m \"Generic / Text Only\""));
            const auto lastRed = log.rfind(" ERROR ");
            ASSERT_NE(lastRed, std::string::npos);
            EXPECT_THAT(log.substr(lastRed), HasSubstr(reason(fresh, c.reason)));
        }
    }
}

TEST_F(CliRemoveTest, AnInstalledGenericDriverIsUsedAsItIs) {
    load(R"(<machine><os architecture="x64" version="10.0"/><spoolerports><port name="COM1:"/></spoolerports>
        <spooler inbox="refused"><driver name="Generic / Text Only" environment="Windows x64"/></spooler></machine>)");
    usePackage(false);
    EXPECT_EQ(run(L"/install /model 7 /port COM1: /generic /default"), code::kSuccess);
    ASSERT_NE(printer(L"RX-POS80"), nullptr);
    EXPECT_EQ(printer(L"RX-POS80")->driverName, L"Generic / Text Only");
    EXPECT_EQ(machine.spooler.defaultPrinter, L"RX-POS80");
}

}  // namespace
}  // namespace pos::test

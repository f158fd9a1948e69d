// /install on the simulated machine: the main path, the log file, the
// exit codes, and every bad argument leaving the machine unchanged.
#include <gmock/gmock.h>

#include "app/install_lock.h"
#include "base/trace.h"
#include "cli_test_support.h"
#include "cli/exit_codes.h"
#include "platform/sim/sim_shell.h"
#include "support/install_steps_support.h"

namespace pos::test {
namespace {

using ::testing::HasSubstr;
namespace code = cli::exitcode;

using CliInstallTest = CliTest;

TEST_F(CliInstallTest, InstallsAndAppendsEveryLineToTheLogFileInUtf8WithABom) {
    load(kShopPc);
    EXPECT_EQ(run(L"/install /model 6 /port USB001 /name \"Front counter\" /default"), code::kSuccess);
    const PrinterInfo2* created = printer(L"Front counter");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->portName, L"USB001");
    EXPECT_EQ(created->driverName, L"RX-POS58");
    EXPECT_EQ(machine.spooler.defaultPrinter, L"Front counter");
    // Unattended: no properties dialog, no message box.
    EXPECT_TRUE(machine.shell.runs.empty());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(console(), L"Log file: " + std::wstring(kDefaultLog) + L"\r\n");

    const std::string first = logText();
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_THAT(first, HasSubstr("2026-12-13 09:05:03.042 INFO  PosPrinterSetup /install /model 6"));
    // A multi-line log entry gives one prefixed line per line.
    EXPECT_THAT(first, HasSubstr(" INFO  Printer name:Front counter\r\n"));
    EXPECT_THAT(first, HasSubstr(" INFO  Printer port:USB001\r\n"));
    EXPECT_THAT(first, HasSubstr(" INFO  Exit code: 0\r\n"));
    // The only red line: the test package's files are placeholders, which the
    // log says first.
    EXPECT_EQ(redLines(), std::vector<std::string>{wideToUtf8(resources.getText(L"tip.nodriverfiles"))});
    EXPECT_EQ(first.find("\r\n\r\n"), std::string::npos);

    // A second install appends to the same file, with no second mark.
    context.logFile.reset();
    EXPECT_EQ(run(L"/install /model 6 /port COM1:"), code::kSuccess);
    const std::string both = logText();
    EXPECT_EQ(both.substr(0, first.size()), first);
    EXPECT_EQ(both.find("\xEF\xBB\xBF", 3), std::string::npos);
    EXPECT_THAT(both.substr(first.size()), HasSubstr("Printer name:RX-POS58\r\n"));
    // Only administrators may write the log folder.
    EXPECT_EQ(sim::simFolderAdminOnly(machine, L"C:\\ProgramData\\Corvalen\\PosPrinterSetup"), true);
}

TEST_F(CliInstallTest, BadArgumentsExitWith87AndChangeNothing) {
    load(kShopPc);
    const struct {
        const wchar_t* line;
        const wchar_t* reason;
    } cases[] = {
        {L"/install /model 99 /port USB001", L"No model 99 in the catalog."},
        {L"/install /model 11 /port USB001", L"Model 11 has no driver to install or remove."},
        // The ports most like the name first.
        {L"/install /model 6 /port USB009", L"No port USB009 on this machine. Ports on this machine: USB001, COM1:"},
        {L"/install /model 6 /port COM9", L"No port COM9 on this machine. Ports on this machine: COM1:, USB001"},
        {L"/install /model 6 /port IP_10.0.0.9", L"A new IP_ port needs /address and /tcpport (1 to 65535): IP_10.0.0.9"},
        {L"/install /model 6 /port USB001 /address 10.0.0.9 /tcpport 9100",
         L"A new IP_ port needs /address and /tcpport (1 to 65535): USB001"},
        {L"/install /model 6 /port IP_x /address 10.0.0.9/8 /tcpport 9100",
         L"A new IP_ port needs /address and /tcpport (1 to 65535): 10.0.0.9/8"},
        {L"/install /model 6 /port USB001 /name Back\\office", L"Not a valid printer name: Back\\office"},
        {L"/install /model 6 /port USB001 /name \"Front\"\"counter\"", L"Not a valid printer name: Front\"counter"},
        {L"/install /model 6 /port USB001 /log install.log", L"Not a usable log file: install.log"},
        {L"/install /model 6 /port USB001 /log C:\\logs\\CON",
         L"Not a usable log file, it names a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9): C:\\logs\\CON"},
        {L"/install /model 6 /port USB001 /log C:\\logs\\nul.txt",
         L"Not a usable log file, it names a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9): C:\\logs\\nul.txt"},
        {L"/install /model 6 /port USB001 /log C:\\lpt1\\x.log",
         L"Not a usable log file, it names a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9): C:\\lpt1\\x.log"},
        {L"/install /model 6 /port USB001 /log C:\\logs\\x.log.",
         L"Not a usable log file, a name in it ends in a dot or a blank: C:\\logs\\x.log."},
        {L"/install /model 6 /port USB001 /log \"C:\\logs \\x.log\"",
         L"Not a usable log file, a name in it ends in a dot or a blank: C:\\logs \\x.log"},
        {L"/install /model 6 /port USB001 /log C:\\logs\\x.log:hidden",
         L"Not a usable log file, a colon may only follow the drive letter: C:\\logs\\x.log:hidden"},
        {L"/remove /model 6 /log C:\\logs\\aux.log",
         L"Not a usable log file, it names a device (CON, PRN, AUX, NUL, COM1-9, LPT1-9): C:\\logs\\aux.log"},
        {L"/install /model 6 /port USB001 /log \\\\?\\C:\\x.log", L"Not a usable log file: \\\\?\\C:\\x.log"},
        {L"/remove /model 2", L"Model 2 has no driver to install or remove."},
        {L"/testprint /model 6 /port LPT9:", L"No port LPT9: on this machine. Ports on this machine: USB001, COM1:"},
        {L"/install /model 6 /port USB001 /bogus", L"Unknown switch: /bogus"},
    };
    for (const auto& c : cases) {
        machine.session.console.clear();
        EXPECT_EQ(run(c.line), code::kBadArguments) << c.line;
        EXPECT_EQ(console(), std::wstring(c.reason) + L"\r\n") << c.line;
    }
    EXPECT_TRUE(machine.spooler.printers.empty());
    EXPECT_TRUE(machine.spooler.drivers.empty());
    EXPECT_TRUE(machine.spoolerPorts.ports.size() == 2u);
    EXPECT_FALSE(sim::simFolderExists(machine, L"C:\\ProgramData\\Corvalen"));
}

TEST_F(CliInstallTest, AReasonWithoutAConsoleGoesToAMessageBoxUnlessQuiet) {
    load(kShopPc);
    machine.session.hasConsole = false;
    EXPECT_EQ(run(L"/install /model 99 /port USB001 /quiet"), code::kBadArguments);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(run(L"/install /model 99 /port USB001"), code::kBadArguments);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, L"No model 99 in the catalog.");
}

TEST_F(CliInstallTest, NotElevatedExitsWith5AndAnotherInstallWith1618) {
    load(kShopPc);
    machine.session.elevated = false;
    EXPECT_EQ(run(L"/install /model 6 /port USB001"), code::kNotElevated);
    EXPECT_EQ(run(L"/remove /model 6"), code::kNotElevated);
    machine.session.elevated = true;

    // The wizard (or another command) holds the install lock.
    std::unique_ptr<NamedLock> wizard;
    ASSERT_EQ(acquireInstallLock(machine.platform().session, wizard), err::kSuccess);
    machine.session.console.clear();
    EXPECT_EQ(run(L"/install /model 6 /port USB001"), code::kAnotherInstall);
    EXPECT_EQ(run(L"/remove /model 6"), code::kAnotherInstall);
    EXPECT_EQ(console(), L"Another installation is running. Wait until it has finished and start again.\r\n"
                         L"Another installation is running. Wait until it has finished and start again.\r\n");
    EXPECT_TRUE(machine.spooler.printers.empty());
    EXPECT_FALSE(sim::simFolderExists(machine, L"C:\\ProgramData\\Corvalen"));
    wizard.reset();
    EXPECT_EQ(run(L"/install /model 6 /port USB001"), code::kSuccess);
    // The command let the lock go when it ended.
    ASSERT_EQ(acquireInstallLock(machine.platform().session, wizard), err::kSuccess);
}

TEST_F(CliInstallTest, ALockAStandardUserTookFirstKeepsNoInstallOut) {
    load(kShopPc);
    // Any user may create a mutex in the machine-wide namespace, under the
    // name the lock once had; the lock lives where only administrators go.
    machine.session.heldLocks.insert(L"global\\corvalen.posprintersetup.install");
    machine.session.heldLocks.insert(L"global\\corvalen.posprintersetup\\install");
    EXPECT_EQ(run(L"/install /model 6 /port USB001"), code::kSuccess);
    // Outside the Administrators group the lock can't be had at all.
    machine.session.elevated = false;
    std::unique_ptr<NamedLock> lock;
    EXPECT_EQ(acquireInstallLock(machine.platform().session, lock), err::kAccessDenied);
    EXPECT_FALSE(lock);
}

TEST_F(CliInstallTest, ALinkSwappedInOnTheLogsWayNeverLeadsTheLinesElsewhere) {
    const std::wstring log = L"C:\\Deploy\\logs\\shop12.log";
    struct Case {
        const char* what;
        sim::SimSwap swap;
        int exitCode;
    };
    const Case cases[] = {
        {"a folder made a link before the open",
         {L"NtCreateFile", 0, L"C:\\Deploy\\logs", log, L"C:\\Shop", {}}, code::kFailure},
        {"a folder made a link while the missing folders are made",
         {L"NtCreateFile", 0, L"C:\\Deploy\\logs", L"C:\\Deploy\\logs", L"C:\\Shop", {}}, code::kFailure},
        {"the file made a hard link before the open",
         {L"NtCreateFile", 0, log, log, {}, L"C:\\Shop\\prices.db"}, code::kFailure},
        {"the file made a hard link after the open",
         {L"WriteFile", 2, log, log, {}, L"C:\\Shop\\prices.db"}, code::kSuccess},
        {"a folder made a link after the open",
         {L"WriteFile", 2, L"C:\\Deploy\\logs", log, L"C:\\Shop", {}}, code::kSuccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(kShopPc);
        {
            std::lock_guard lock(machine.mutex);
            std::erase_if(machine.files.nodes, [](const auto& n) { return n.first.rfind(L"c:\\deploy", 0) == 0; });
            machine.files.swaps.clear();
        }
        sim::addSimFile(machine, L"C:\\Shop\\prices.db", {'p', 'r'});
        sim::addSimSwap(machine, c.swap);
        EXPECT_EQ(run(L"/install /model 6 /port USB001 /log " + log), c.exitCode);
        // Nothing outside the log's own folder changed.
        EXPECT_EQ(sim::simTreeBelow(machine, L"C:\\Shop"), std::vector<std::wstring>{L"C:\\Shop\\prices.db"});
        EXPECT_EQ(sim::simFileContent(machine, L"C:\\Shop\\prices.db"), (std::vector<std::uint8_t>{'p', 'r'}));
    }
}

TEST_F(CliInstallTest, TheMakersFoldersKeepOtherProgramsFilesThroughAnInstallAndARemoval) {
    load(kShopPc);
    const std::wstring data = L"C:\\ProgramData\\Corvalen";
    const std::wstring programs = L"C:\\Program Files (x86)\\Corvalen";
    sim::setSimFolderSecurity(machine, data, false, false);  // another program made it open to its users
    sim::addSimFile(machine, data + L"\\LabelTool\\labels.db", {'l'});
    sim::addSimFile(machine, programs + L"\\LabelTool\\label.exe", {'M', 'Z'});
    EXPECT_EQ(run(L"/install /model 6 /port USB001"), code::kSuccess);
    EXPECT_EQ(run(L"/remove /model 6"), code::kSuccess);
    EXPECT_TRUE(sim::simFileContent(machine, data + L"\\LabelTool\\labels.db"));
    EXPECT_TRUE(sim::simFileContent(machine, programs + L"\\LabelTool\\label.exe"));
    EXPECT_EQ(sim::simFolderAdminOnly(machine, data), false);
    // The log held both runs, in the program's own folder beside the
    // maker's, which others could change.
    const std::string text = logText(L"C:\\ProgramData\\PosPrinterSetup\\install.log");
    EXPECT_NE(text.find("/install"), std::string::npos);
    EXPECT_NE(text.find("/remove"), std::string::npos);
}

TEST_F(CliInstallTest, AFolderEveryoneMayWriteStillTakesTheLog) {
    // Deployment tools log to the system's temporary folder.
    load(kShopPc);
    sim::setSimFolderSecurity(machine, L"C:\\Windows\\Temp", false, false);
    EXPECT_EQ(run(L"/install /model 6 /port USB001 /log C:\\Windows\\Temp\\pos\\deploy.log"), code::kSuccess);
    EXPECT_THAT(logText(L"C:\\Windows\\Temp\\pos\\deploy.log"), HasSubstr(" INFO  Exit code: 0\r\n"));
}

TEST_F(CliInstallTest, PortNamesAreMatchedAsWindowsMatchesThem) {
    // Without regard to case, and without the colon: the queue gets the
    // spooler's own spelling (before, "COM1" and "usb001" were refused).
    const struct {
        const wchar_t* given;
        const wchar_t* port;
    } cases[] = {{L"COM1", L"COM1:"}, {L"com1:", L"COM1:"}, {L"usb001", L"USB001"}, {L"Usb001:", L"USB001"}};
    load(kShopPc);
    for (const auto& c : cases) {
        machine.spooler.printers.clear();
        EXPECT_EQ(run(std::wstring(L"/install /model 6 /quiet /port ") + c.given), code::kSuccess) << c.given;
        const PrinterInfo2* created = printer(L"RX-POS58");
        ASSERT_NE(created, nullptr) << c.given;
        EXPECT_EQ(created->portName, c.port) << c.given;
    }
}

TEST_F(CliInstallTest, ANewNetworkPortIsCreatedFirst) {
    load(kShopPc);
    EXPECT_EQ(run(L"/install /model 7 /port IP_10.0.0.9 /address 10.0.0.9 /tcpport 9100 /quiet"), code::kSuccess);
    ASSERT_EQ(machine.spoolerPorts.ports.size(), 3u);
    EXPECT_EQ(machine.spoolerPorts.ports.back().name, L"IP_10.0.0.9");
    const PrinterInfo2* created = printer(L"RX-POS80");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->portName, L"IP_10.0.0.9");
}

TEST_F(CliInstallTest, AQuietInstallStartsEveryOutsideProgramHiddenWhereTheWizardShowsThePrintUi) {
    // The spooler refuses the staged driver and the print UI's install
    // registers nothing: the job runs certutil, the print UI and the device
    // console tool.
    load(std::string(kShopPc).replace(std::string(kShopPc).find("</machine>"), 10,
                                      "<faults><fail op=\"AddPrinterDriverExW\" error=\"1797\"/></faults></machine>"));
    usePackage(true, true);
    machine.shell.rules.push_back(sim::SimProgramRule{sim::SimProgramKind::PrintUiInstall, 0, false});
    (void)run(L"/install /model 6 /port USB001 /quiet");
    std::vector<std::wstring> started;
    for (const auto& r : machine.shell.runs) {
        started.push_back(sim::programKindName(r.kind));
        EXPECT_EQ(r.show, shellexec::kHide) << started.back();
    }
    EXPECT_EQ(started, (std::vector<std::wstring>{L"certutil-addstore", L"printui-install", L"devcon-install",
                                                  L"devcon-remove"}));
    ASSERT_GE(machine.shell.runs.size(), 2u);
    const std::wstring quietPrintUi = machine.shell.runs[1].parameters;

    // The wizard's job on the same machine shows the print UI's install.
    machine.shell.runs.clear();
    context.settings = InstallSettings{};
    context.settings.portName = L"USB001";
    InstallResult result;
    installPlugAndPlay(context, result);
    ASSERT_GE(machine.shell.runs.size(), 2u);
    EXPECT_EQ(machine.shell.runs[1].kind, sim::SimProgramKind::PrintUiInstall);
    EXPECT_EQ(machine.shell.runs[1].show, shellexec::kShowNormal);
    // The quiet one also asks the print UI for no questions.
    EXPECT_EQ(machine.shell.runs[1].parameters + L" /q", quietPrintUi);
    EXPECT_EQ(machine.shell.runs[0].show, shellexec::kHide);
}

TEST_F(CliInstallTest, AFailedInstallExits1603WithTheSystemsReasonLastInRed) {
    load(std::string(kShopPc).replace(std::string(kShopPc).find("</machine>"), 10,
                                      "<faults><fail op=\"AddPrinterW\" error=\"1801\"/></faults></machine>"));
    EXPECT_EQ(run(L"/install /model 6 /port USB001 /log C:\\Deploy\\logs\\shop12.log"), code::kFailure);
    const auto red = redLines(L"C:\\Deploy\\logs\\shop12.log");
    ASSERT_FALSE(red.empty());
    EXPECT_THAT(red.back(), HasSubstr(reason(1801)));
    EXPECT_THAT(logText(L"C:\\Deploy\\logs\\shop12.log"), HasSubstr(" INFO  Exit code: 1603\r\n"));
    EXPECT_TRUE(logText().empty());  // the default file stays untouched
}

// The command's diagnostics (here the trace of the system's message) are in
// its log file as plain lines; after the command they go there no more.
TEST_F(CliInstallTest, TheLogFileTakesTheCommandsTrace) {
    load(std::string(kShopPc).replace(std::string(kShopPc).find("</machine>"), 10,
                                      "<faults><fail op=\"AddPrinterW\" error=\"1801\"/></faults></machine>"));
    EXPECT_EQ(run(L"/install /model 6 /port USB001"), code::kFailure);
    std::string message = wideToUtf8(machine.platform().errors.message(1801, kLangEnglish));
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    const std::string log = logText();
    EXPECT_THAT(log, HasSubstr(" INFO  trace: Error: " + message + "\r\n"));
    trace(L"after the command");
    EXPECT_EQ(logText(), log);
}

TEST_F(CliInstallTest, ALogFileBehindALinkIsNeverWritten) {
    load(kShopPc);
    sim::setSimFolderSecurity(machine, L"C:\\Users\\Public\\logs", false, true);
    EXPECT_EQ(run(L"/install /model 6 /port USB001 /log C:\\Users\\Public\\logs\\x.log"), code::kFailure);
    EXPECT_TRUE(machine.spooler.printers.empty());
    EXPECT_TRUE(logText(L"C:\\Users\\Public\\logs\\x.log").empty());
}

TEST_F(CliInstallTest, ADriverStillInUseAfterTheRemovalFailsTheInstall) {
    load(std::string(kShopPc).replace(std::string(kShopPc).find("</machine>"), 10, R"xml(
  <spooler>
    <driver name="RX-POS58" environment="Windows x64"/>
  </spooler>
  <faults><fail op="DeletePrinterDriverW" error="3001"/></faults></machine>)xml"));
    // Nothing takes the refused driver away at the next restart: the old
    // driver stays, and the command says the install is not what was asked.
    EXPECT_EQ(run(L"/install /model 6 /port USB001 /removeold"), code::kFailure);
    EXPECT_NE(printer(L"RX-POS58"), nullptr);
}

}  // namespace
}  // namespace pos::test

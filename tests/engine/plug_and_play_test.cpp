// The plug-and-play install path: package folder, outside programs and
// their command lines, the driver test, the printer, and the clean-up.
#include "engine_test_support.h"
#include "ui/window_messages.h"
#include "support/install_steps_support.h"

namespace pos::test {
namespace {

constexpr wchar_t kPackage[] = L"C:\\Program Files (x86)\\Corvalen\\TSPLDriver\\";
constexpr wchar_t kSystem[] = L"C:\\Windows\\system32";

class PlugAndPlayTest : public EngineTest {
protected:
    PlugAndPlayTest() { useGeneratedPackage(true); }
    std::vector<std::wstring> commandLines() const {
        std::vector<std::wstring> out;
        for (const auto& r : machine.shell.runs) out.push_back(r.file + L"|" + r.parameters);
        return out;
    }
    InstallResult run() {
        InstallResult result;
        installPlugAndPlay(context, result);
        return result;
    }
};

TEST_F(PlugAndPlayTest, ThePrintUiInstallIsEnoughWhenItRegistersTheDriver) {
    const InstallResult result = run();
    EXPECT_TRUE(result.printerCreated);
    EXPECT_EQ(commandLines(), (std::vector<std::wstring>{
                                  std::wstring(kSystem) + L"\\certutil.exe|-addstore \"TrustedPublisher\" \"" +
                                      kPackage + L"corvalen.cer\"",
                                  std::wstring(kSystem) + L"\\rundll32.exe|printui.dll, PrintUIEntry /ia /m \"RX-POS58\" /f \"" +
                                      kPackage + L"RXPOS58.inf\""}));
    EXPECT_EQ(machine.shell.runs[0].show, 0);
    EXPECT_EQ(machine.shell.runs[1].show, 1);
    for (const auto& r : machine.shell.runs) {
        EXPECT_TRUE(r.waited);
        // No error box of the shell's own: in a run nobody watches (SYSTEM,
        // a deployment tool) it would wait for a click for ever.
        EXPECT_EQ(r.mask, shellexec::kNoCloseProcess | shellexec::kFlagNoUi);
        EXPECT_EQ(r.verb, L"open");
        EXPECT_EQ(r.directory, kSystem);
    }
    EXPECT_EQ(machine.shell.certificates.size(), 1u);
    EXPECT_TRUE(machine.pnp.updates.empty());
    // The print UI found the DLLs where its INF expects them: in AMD64\.
    EXPECT_NE(driver(L"RX-POS58", L"Windows x64"), nullptr);
    const PrinterInfo2* p = printer(L"RX-POS58");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->portName, L"USB001");
    EXPECT_EQ(p->printProcessor, L"WinPrint");
    EXPECT_EQ(p->attributes, 0x40u);
    EXPECT_FALSE(sim::simFolderExists(machine, kPackage));
    EXPECT_TRUE(redTexts().empty());
    EXPECT_EQ(logTexts().front(), text(L"tip.tryinstallagain"));
}

TEST_F(PlugAndPlayTest, AQuietInstallAsksThePrintUiForNoQuestions) {
    context.settings.quiet = true;
    (void)run();
    ASSERT_EQ(machine.shell.runs.size(), 2u);
    EXPECT_EQ(machine.shell.runs[1].parameters,
              std::wstring(L"printui.dll, PrintUIEntry /ia /m \"RX-POS58\" /f \"") + kPackage + L"RXPOS58.inf\" /q");
    EXPECT_EQ(machine.shell.runs[1].show, 0);
}

TEST_F(PlugAndPlayTest, AProgramThatDoesNotEndInTimeFailsTheStepByNameAndKeepsItsFolder) {
    // The wait's limit passes on the certificate tool, then on the print UI;
    // then a wait that fails outright (before, it counted as the program's
    // end). The program may still run from the package folder: before, the
    // folder was deleted under it.
    const struct {
        int skip;
        Win32Error wait;
        const wchar_t* program;
    } cases[] = {{0, err::kWaitTimeout, L"certutil.exe"},
                 {1, err::kWaitTimeout, L"rundll32.exe"},
                 {1, err::kInvalidHandle, L"rundll32.exe"}};
    for (const auto& c : cases) {
        sim::SimMachine fresh;
        AppContext ctx(AppServices{fresh.platform(), resources, kWindowMessageView});
        ctx.mainWindow = window.handle();
        ctx.settings = context.settings;
        messages.clear();
        fresh.faults.add(sim::FaultRule{L"WaitForSingleObject", L"", c.wait, 1, c.skip});
        InstallResult result;
        installPlugAndPlay(ctx, result);
        EXPECT_FALSE(result.printerCreated) << c.skip;
        std::vector<std::wstring> told;
        if (c.wait == err::kWaitTimeout) {
            told.push_back(fillFormat(text(L"tip.programtimeout"), c.program));
        } else {
            told.push_back(fillFormat(text(L"tip.programfailed"), c.program));
            told.push_back(fillFormat(text(L"tip.failreason"), fresh.platform().errors.message(c.wait, kLangEnglish) +
                                                                  L"(" + decimal(c.wait) + L")\n"));
        }
        told.push_back(fillFormat(text(L"tip.folderkept"), kPackage));
        EXPECT_EQ(redTexts(), told) << c.skip;
        EXPECT_TRUE(sim::simFolderExists(fresh, kPackage)) << c.skip;
        EXPECT_EQ(fresh.shell.runs.size(), static_cast<std::size_t>(c.skip + 1));
        EXPECT_TRUE(fresh.spooler.printers.empty());
    }
}

TEST_F(PlugAndPlayTest, AProgramThatCannotStartIsToldAndTheDriverTestDecides) {
    // The certificate tool does not start: told with its reason; the print
    // UI still runs, installs, and the folder goes.
    machine.faults.add(sim::FaultRule{L"ShellExecuteExW", L"", err::kFileNotFound, 1, 0});
    const InstallResult result = run();
    EXPECT_TRUE(result.printerCreated);
    ASSERT_GE(redTexts().size(), 1u);
    EXPECT_EQ(redTexts()[0], fillFormat(text(L"tip.programfailed"), L"certutil.exe"));
    EXPECT_FALSE(sim::simFolderExists(machine, kPackage));
}

TEST_F(PlugAndPlayTest, FallsBackToTheDeviceInstallerAndTheConsoleTool) {
    machine.shell.rules.push_back(sim::SimProgramRule{sim::SimProgramKind::PrintUiInstall, 0, false});
    machine.pnp.presentHardwareIds.push_back(L"USBPRINT\\MQ-TSPL-7319");
    addDriver(L"RX-POS58", L"Windows NT x86");  // a 32-bit driver does not count on x64
    addPrinter(L"RX-POS58", L"RX-POS58", L"COM1:");
    addPrinter(L"RX-POS58 1", L"RX-POS58", L"COM1:");
    context.settings.setDefault = true;
    const InstallResult result = run();
    EXPECT_TRUE(result.printerCreated);
    const std::wstring inf = std::wstring(kPackage) + L"RXPOS58.inf";
    const std::wstring tool = std::wstring(kPackage) + L"devcon64.exe";
    const auto lines = commandLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], tool + L"| install \"" + inf + L"\" \"USBPRINT\\MQ-TSPL-7319\" ");
    EXPECT_EQ(lines[3], tool + L"| /r remove  \"USBPRINT\\MQ-TSPL-7319\" ");
    EXPECT_EQ(machine.shell.runs[2].show, 0);
    // From this 32-bit program on x64 the device installer answers
    // ERROR_IN_WOW64 and does nothing: it is not asked; the 64-bit tool
    // installs.
    EXPECT_TRUE(machine.pnp.updates.empty());
    EXPECT_EQ(machine.pnp.infoListsCreated, 1);
    EXPECT_EQ(machine.pnp.infoListsDestroyed, 1);
    EXPECT_EQ(context.settings.printerName, L"RX-POS58 2");
    EXPECT_NE(printer(L"RX-POS58 2"), nullptr);
    EXPECT_EQ(machine.spooler.defaultPrinter, L"RX-POS58 2");
    EXPECT_EQ(redTexts(), std::vector<std::wstring>{text(L"tip.installdriverfail2")});
    EXPECT_FALSE(sim::simFolderExists(machine, kPackage));
}

TEST_F(PlugAndPlayTest, WindowsXpSkipsTheCertificateAndUsesTheXpTool) {
    machine.os.major = 5;
    machine.os.minor = 1;
    machine.os.nativeArchitecture = arch::kX86;
    machine.shell.rules.push_back(sim::SimProgramRule{sim::SimProgramKind::PrintUiInstall, 0, false});
    const InstallResult result = run();
    const auto lines = commandLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find(L'|')), std::wstring(kSystem) + L"\\rundll32.exe");
    EXPECT_EQ(lines[1].substr(0, lines[1].find(L'|')), L"C:\\Program Files\\Corvalen\\TSPLDriver\\devconXP32.exe");
    EXPECT_TRUE(result.printerCreated);  // the console tool installed it
    // On a 32-bit system the device installer is asked first.
    ASSERT_EQ(machine.pnp.updates.size(), 1u);
    EXPECT_EQ(machine.pnp.updates[0].hardwareId, L"USBPRINT\\MQ-TSPL-7319");
    EXPECT_EQ(machine.pnp.updates[0].infPath, L"C:\\Program Files\\Corvalen\\TSPLDriver\\RXPOS58.inf");
    EXPECT_EQ(machine.pnp.updates[0].flags, 1u);
    EXPECT_EQ(machine.pnp.updates[0].parentWindow, nullptr);
}

TEST_F(PlugAndPlayTest, ADriverStillMissingEndsThePathAndDeletesTheFolder) {
    for (const auto kind : {sim::SimProgramKind::PrintUiInstall, sim::SimProgramKind::DevconInstall})
        machine.shell.rules.push_back(sim::SimProgramRule{kind, 0, false});
    // No device information list: the installer and the tool are skipped,
    // and the missing driver is still reported as missing.
    machine.faults.add(sim::FaultRule{L"SetupDiCreateDeviceInfoList", L"", 8, -1, 0});
    InstallResult result = run();
    EXPECT_FALSE(result.printerCreated);
    EXPECT_EQ(commandLines().size(), 2u);
    EXPECT_EQ(redTexts(), (std::vector<std::wstring>{text(L"tip.installdriverfail2"), text(L"tip.installdriverfail2")}));
    EXPECT_FALSE(logged(text(L"tip.installdriversuccess")));
    EXPECT_FALSE(sim::simFolderExists(machine, kPackage));

    machine.faults.clear();
    messages.clear();
    result = run();
    EXPECT_FALSE(result.printerCreated);
    EXPECT_EQ(commandLines().size(), 2u + 4u);
    EXPECT_EQ(redTexts(), (std::vector<std::wstring>{text(L"tip.installdriverfail2"), text(L"tip.installdriverfail2")}));
    EXPECT_FALSE(sim::simFolderExists(machine, kPackage));
}

TEST_F(PlugAndPlayTest, TheShippedPackageStopsAtItsFirstMissingToolFile) {
    useGeneratedPackage(false);
    const InstallResult result = run();
    EXPECT_FALSE(result.printerCreated);
    EXPECT_EQ(redTexts(), (std::vector<std::wstring>{
                              fillFormat(text(L"tip.copyfilefail"), systemErrorText(machine.platform().errors, 1033, 2)) +
                              L"( plotui.hlp )"}));
    EXPECT_TRUE(machine.shell.runs.empty());
    EXPECT_FALSE(sim::simFolderExists(machine, kPackage));
    EXPECT_TRUE(sim::simFolderExists(machine, L"C:\\Program Files (x86)\\Corvalen"));
}

// The certificate or the INF that cannot be written ends the step in red
// before any program runs: the copy is not told as complete.
TEST_F(PlugAndPlayTest, ACertificateOrInfThatCannotBeWrittenFailsTheStep) {
    for (const wchar_t* name : {L"corvalen.cer", L"RXPOS58.inf"}) {
        SCOPED_TRACE(wideToUtf8(name));
        messages.clear();
        machine.shell.runs.clear();
        machine.faults.clear();
        machine.faults.add(sim::FaultRule{L"SetFileInformationByHandle", std::wstring(kPackage) + name, err::kAccessDenied, 1, 0});
        const InstallResult result = run();
        EXPECT_FALSE(result.printerCreated);
        EXPECT_TRUE(result.stagingFailed);
        EXPECT_EQ(redTexts(), (std::vector<std::wstring>{
                                  fillFormat(text(L"tip.copyfilefail"),
                                             systemErrorText(machine.platform().errors, 1033, err::kAccessDenied)) +
                                      L"( " + name + L" )",
                                  text(L"tip.copyfilesfailed")}));
        EXPECT_FALSE(logged(text(L"tip.copyfilesuccess")));
        EXPECT_TRUE(machine.shell.runs.empty());
        EXPECT_EQ(driver(L"RX-POS58", L"Windows x64"), nullptr);
        EXPECT_FALSE(sim::simFolderExists(machine, kPackage));
    }
}

TEST_F(PlugAndPlayTest, FolderFailuresAndTheFallbackFolder) {
    // The package folder itself: nothing to delete.
    machine.faults.add(sim::FaultRule{L"NtCreateFile", L"C:\\Program Files (x86)\\Corvalen", 5, -1, 0});
    EXPECT_FALSE(run().printerCreated);
    EXPECT_EQ(redTexts(), std::vector<std::wstring>{text(L"tip.createpathfail")});
    EXPECT_TRUE(machine.shell.runs.empty());

    // A subfolder: the package folder goes again.
    machine.faults.clear();
    messages.clear();
    machine.faults.add(sim::FaultRule{L"NtCreateFile", std::wstring(kPackage) + L"AMD64", 5, -1, 0});
    EXPECT_FALSE(run().printerCreated);
    EXPECT_EQ(redTexts(), std::vector<std::wstring>{text(L"tip.createpathfail")});
    EXPECT_FALSE(sim::simFolderExists(machine, kPackage));

    // No program-files folder: C:\Corvalen\TSPLDriver\, where users may
    // create folders first; it gets the same protection.
    machine.faults.clear();
    machine.faults.add(sim::FaultRule{L"SHGetSpecialFolderPathW", L"", 2, -1, 0});
    EXPECT_TRUE(run().printerCreated);
    EXPECT_NE(commandLines()[0].find(L"\"C:\\Corvalen\\TSPLDriver\\corvalen.cer\""), std::wstring::npos);
    EXPECT_FALSE(sim::simFolderExists(machine, L"C:\\Corvalen\\TSPLDriver"));
    EXPECT_EQ(sim::simFolderAdminOnly(machine, L"C:\\Corvalen"), true);
}

TEST_F(PlugAndPlayTest, AFolderOthersPreparedIsMovedAsideAndTheMoveLogged) {
    // A user without administrator rights made the folder and left a DLL of
    // their own in it; another program of the maker keeps its files beside.
    sim::setSimFolderSecurity(machine, kPackage, false, false);
    sim::addSimFile(machine, std::wstring(kPackage) + L"newdev.dll", {'M', 'Z'});
    const std::wstring maker = L"C:\\Program Files (x86)\\Corvalen";
    sim::addSimFile(machine, maker + L"\\LabelTool\\label.ini", {'l'});
    const std::wstring folder(kPackage, std::wcslen(kPackage) - 1);
    EXPECT_TRUE(run().printerCreated);
    const std::wstring format = text(L"tip.movedfolder");
    EXPECT_TRUE(logged(format.substr(0, format.find(L"%s")) + folder + L".moved-"));
    EXPECT_TRUE(redTexts().empty());
    std::wstring aside;
    for (const auto& path : sim::simTreeBelow(machine, maker))
        if (path.rfind(folder + L".moved-", 0) == 0 && path.back() == L'\\') aside = path.substr(0, path.size() - 1);
    ASSERT_FALSE(aside.empty());
    // The user's folder is kept as it was, under its new name; the one the
    // install used is gone again.
    EXPECT_TRUE(sim::simFileContent(machine, aside + L"\\newdev.dll"));
    EXPECT_FALSE(sim::simFolderExists(machine, kPackage));
    EXPECT_TRUE(sim::simFileContent(machine, maker + L"\\LabelTool\\label.ini"));
}

}  // namespace
}  // namespace pos::test

// Staging, driver registration and printer creation on the simulated machine.
#include "engine_test_support.h"
#include "ui/window_messages.h"
#include "support/install_steps_support.h"

namespace pos::test {
namespace {

using StagingTest = EngineTest;

// Each architecture runs on a fresh simulated machine with its own context. The spooler lists
// therefore start empty, and the single driver and printer counted belong to that case.
TEST_F(StagingTest, NativeFilesGoToTheNativeDriverDirectoryAndDriver) {
    struct Case {
        std::uint16_t architecture;
        const wchar_t* environment;
        const wchar_t* directory;
        const char* archFolder;
    };
    // Each architecture maps to its spooler environment name, its driver directory and the package
    // folder its DLL comes from.
    const Case cases[] = {
        {arch::kAmd64, L"Windows x64", L"C:\\Windows\\system32\\spool\\DRIVERS\\x64\\", "Driver64"},
        {arch::kX86, L"Windows NT x86", L"C:\\Windows\\system32\\spool\\DRIVERS\\W32X86\\", "Driver32"},
        {arch::kArm64, L"Windows ARM64", L"C:\\Windows\\system32\\spool\\DRIVERS\\ARM64\\", "ARM64"},
    };
    const auto package = testpackage::driverPackageFiles();
    for (const auto& c : cases) {
        sim::SimMachine fresh;
        fresh.os.nativeArchitecture = c.architecture;
        // The fresh context shares the fixture's resources and settings but uses the fresh
        // machine's platform.
        AppContext ctx(AppServices{fresh.platform(), resources, kWindowMessageView});
        ctx.mainWindow = window.handle();
        ctx.settings = context.settings;
        InstallResult result;
        stageAndRegisterDriver(ctx, result);
        EXPECT_TRUE(result.driverRegistered && result.printerCreated) << c.environment;
        const std::string arch = std::string("driver/c15/") + c.archFolder + "/PAGEPOS58LABELUNI_TY.dll";
        const auto staged = sim::simFileContent(fresh, std::wstring(c.directory) + L"PAGEPOS58LABELUNI_TY.dll");
        ASSERT_TRUE(staged) << c.environment;
        // Matching the entry from this architecture's folder shows that the DLL of the right
        // architecture was staged. Package keys use '/', while disk paths use '\\'.
        EXPECT_EQ(std::string(staged->begin(), staged->end()), package.at(arch));
        ASSERT_EQ(fresh.spooler.drivers.size(), 1u);
        const DriverInfo8& d = fresh.spooler.drivers[0];
        EXPECT_EQ(d.environment, c.environment);
        EXPECT_EQ(d.name, L"RX-POS58");
        ASSERT_EQ(fresh.spooler.printers.size(), 1u);
        EXPECT_EQ(fresh.spooler.printers[0].portName, L"USB001");
    }
}

TEST_F(StagingTest, RegistersTheDriverAndPrinterFieldByField) {
    // The engine is asked to make the new printer the default; the spooler's default is checked at
    // the end of the test.
    context.settings.setDefault = true;
    InstallResult result;
    stageAndRegisterDriver(context, result);
    EXPECT_TRUE(result.driverRegistered);
    EXPECT_TRUE(result.printerCreated);
    EXPECT_FALSE(result.reserved);

    // Drivers are looked up by name and environment without regard to case. Only the x64
    // environment holds this one, as the x86 lookup below confirms.
    const DriverInfo8* d = driver(L"RX-POS58", L"Windows x64");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->version, 3u);
    EXPECT_EQ(d->driverVersion, 3u);
    EXPECT_EQ(d->mfgName, L"Corvalen");
    EXPECT_EQ(d->provider, L"MQ");
    EXPECT_TRUE(d->monitorName.empty());
    EXPECT_FALSE(d->nullMonitorName);
    ASSERT_EQ(d->dependentFiles.size(), 4u);
    const wchar_t* names[] = {L"RX-POS58.hlp", L"RX-POS58.pcd", L"PAGEPOS58LABELUI_TY.dll", L"PAGEPOS58LABELUNI_TY.dll"};
    // Dependent files are stored as paths, so each name is matched as a substring, in this fixed
    // order.
    for (int i = 0; i < 4; ++i) EXPECT_NE(d->dependentFiles[i].find(names[i]), std::wstring::npos) << i;
    EXPECT_EQ(driver(L"RX-POS58", L"Windows NT x86"), nullptr);

    const PrinterInfo2* p = printer(L"RX-POS58");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->portName, L"USB001");
    EXPECT_EQ(p->driverName, L"RX-POS58");
    EXPECT_EQ(p->printProcessor, L"WinPrint");
    EXPECT_EQ(p->attributes, 0x40u);
    EXPECT_TRUE(p->shareName.empty() && p->comment.empty() && p->devMode.empty());
    EXPECT_EQ(machine.spooler.defaultPrinter, L"RX-POS58");

    // The log runs in order: copy start and success, then driver start with the driver name in
    // parentheses and its success, then printer start and its success.
    EXPECT_EQ(logTexts(), (std::vector<std::wstring>{
                              text(L"tip.startcopyfile"), text(L"tip.copyfilesuccess"),
                              text(L"tip.startinstalldriver") + L"(RX-POS58)", text(L"tip.installdriversuccess"),
                              text(L"tip.startinstallprinter") + L"(RX-POS58)", text(L"tip.installprintersuccess")}));
    ASSERT_EQ(machine.shell.runs.size(), 1u);
    // After the printer is created, its properties page is opened once through printui with the
    // printer name, owned by the main window.
    EXPECT_EQ(machine.shell.runs[0].parameters, L" printui.dll, PrintUIEntry /p /n\"RX-POS58\" ");
    EXPECT_EQ(machine.shell.runs[0].ownerWindow, context.mainWindow.native);
}

// A printer already under this name is moved to the new port rather than created again. The
// default setting is then not applied, so the default stays empty.
TEST_F(StagingTest, AnExistingPrinterMovesToThePortWithoutBecomingDefault) {
    addDriver(L"RX-POS58", L"Windows x64");
    addPrinter(L"RX-POS58", L"RX-POS58", L"COM1:");
    context.settings.setDefault = true;
    InstallResult result;
    stageAndRegisterDriver(context, result);
    EXPECT_TRUE(result.driverRegistered);
    EXPECT_FALSE(result.printerCreated);
    ASSERT_EQ(machine.spooler.printers.size(), 1u);
    EXPECT_EQ(machine.spooler.printers[0].portName, L"USB001");
    EXPECT_TRUE(machine.spooler.defaultPrinter.empty());
    EXPECT_EQ(logTexts().back(), text(L"tip.installprintersuccess"));
    ASSERT_EQ(machine.shell.runs.size(), 1u);
    EXPECT_EQ(machine.shell.runs[0].kind, sim::SimProgramKind::PrintUiProperties);
}

TEST_F(StagingTest, AFailedCopyEndsTheStagingInRedAndRegistersNothing) {
    // A missing file is named; the others are still tried, then the staging
    // ends without "File copy completed" and without asking the spooler.
    auto files = testpackage::driverPackageFiles();
    // Removing the hlp entry makes exactly one copy fail.
    files.erase("driver/c15/RX-POS58.hlp");
    setPackage(files);
    InstallResult result;
    stageAndRegisterDriver(context, result);
    EXPECT_FALSE(result.driverRegistered);
    EXPECT_TRUE(result.stagingFailed);
    EXPECT_FALSE(result.printerCreated);
    // The error text is read for language 1033, the context's language. It must be non-empty, or
    // the expected line would prove nothing.
    const std::wstring notFound = systemErrorText(machine.platform().errors, 1033, err::kFileNotFound);
    ASSERT_FALSE(notFound.empty());
    // Exactly two red lines appear: the copy failure with the file name inside "( )", then the
    // summary line.
    EXPECT_EQ(redTexts(), (std::vector<std::wstring>{
                              fillFormat(text(L"tip.copyfilefail"), notFound) + L"( RX-POS58.hlp )",
                              text(L"tip.copyfilesfailed")}));
    EXPECT_FALSE(logged(text(L"tip.copyfilesuccess")));
    EXPECT_FALSE(logged(text(L"tip.startinstalldriver")));
    EXPECT_TRUE(machine.spooler.drivers.empty());
    EXPECT_TRUE(machine.spooler.printers.empty());
    // The x64 DLL is on disk although the hlp copy failed, which shows the remaining files were
    // still copied.
    EXPECT_TRUE(sim::simFileContent(machine, L"C:\\Windows\\system32\\spool\\DRIVERS\\x64\\PAGEPOS58LABELUNI_TY.dll"));
}

// Two errors get an extra plain line after the red reason; any other error, such as 5 here, gets
// the reason alone.
TEST_F(StagingTest, ADriverOnWindowsOwnListsGetsAPlainLineBesidesTheReason) {
    const struct {
        Win32Error error;
        const wchar_t* line;  // null: no line of its own
    } cases[] = {{3014, L"tip.driverblocked"}, {3013, L"tip.driverwarned"}, {5, nullptr}};
    for (const auto& c : cases) {
        // Faults and messages are cleared each round, so rules and lines from the previous case
        // don't carry over.
        machine.faults.clear();
        messages.clear();
        machine.faults.add(sim::FaultRule{L"AddPrinterDriverExW", L"", c.error, -1, 0});
        InstallResult result;
        stageAndRegisterDriver(context, result);
        EXPECT_FALSE(result.driverRegistered);
        std::vector<std::wstring> expected{
            fillFormat(text(L"tip.installdriverfail"), systemErrorText(machine.platform().errors, 1033, c.error))};
        if (c.line) expected.push_back(text(c.line));
        EXPECT_EQ(redTexts(), expected) << c.error;
    }
}

TEST_F(StagingTest, EachFailedStepOfThePortMonitorGetsItsRedLine) {
    // A model with a monitor of its own; the program holds no DLL for it, so
    // its copy fails every time and says so.
    ModelDriverSet& set = context.modelDriverSets.at(context.settings.modelId);
    set.monitorName = L"Corvalen Port";
    set.monitorDll = L"cvport.dll";
    // Counts the red lines that begin with the text of id formatted with an empty argument, which
    // is its fixed part before the inserted reason.
    const auto redStartingWith = [&](const wchar_t* id) {
        int n = 0;
        for (const auto& line : redTexts()) n += line.rfind(fillFormat(text(id), L""), 0) == 0 ? 1 : 0;
        return n;
    };
    struct Case {
        const wchar_t* operation;
        Win32Error error;
        const wchar_t* textId;  // null: not a failure
    };
    const Case cases[] = {
        {L"AddMonitorW", err::kAccessDenied, L"tip.monitoraddfail"},
        {L"DeleteMonitorW", err::kAccessDenied, L"tip.monitordeletefail"},
        {L"DeleteMonitorW", spool::kUnknownPrintMonitor, nullptr},  // the usual first install
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.operation) + " " + std::to_string(c.error));
        messages.clear();
        // Monitors are cleared so that every case starts with none registered.
        machine.spooler.monitors.clear();
        machine.faults.add(sim::FaultRule{c.operation, L"", c.error, 1, 0});
        registerPortMonitor(context);
        // The monitor DLL copy fails in every case, since the program holds no such DLL.
        EXPECT_EQ(redStartingWith(L"tip.monitorcopyfail"), 1);
        EXPECT_EQ(redStartingWith(L"tip.monitoraddfail"), c.textId && std::wstring(c.textId) == L"tip.monitoraddfail");
        EXPECT_EQ(redStartingWith(L"tip.monitordeletefail"),
                  c.textId && std::wstring(c.textId) == L"tip.monitordeletefail");
        // The copy failure always gives one line, and a real failure adds one more. An
        // unknown-monitor answer from DeleteMonitorW adds nothing.
        EXPECT_EQ(redTexts().size(), c.textId ? 2u : 1u);
    }
}

TEST_F(StagingTest, ThePortMonitorIsRegisteredInTheNativeEnvironment) {
    // Without an environment the spooler takes this 32-bit caller's, and a
    // 64-bit system refuses a monitor for "Windows NT x86".
    ModelDriverSet& set = context.modelDriverSets.at(context.settings.modelId);
    set.monitorName = L"Corvalen Port";
    set.monitorDll = L"cvport.dll";
    const struct {
        std::uint16_t architecture;
        const wchar_t* environment;
    } cases[] = {{arch::kAmd64, L"Windows x64"}, {arch::kX86, L"Windows NT x86"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.environment));
        messages.clear();
        machine.os.nativeArchitecture = c.architecture;
        // A monitor of the same name already sits in the native environment with another DLL.
        // Afterwards exactly one remains, with the new DLL, so it was replaced in that same
        // environment.
        machine.spooler.monitors = {MonitorInfo2{L"Corvalen Port", c.environment, L"old.dll"}};
        registerPortMonitor(context);
        ASSERT_EQ(machine.spooler.monitors.size(), 1u);
        EXPECT_EQ(machine.spooler.monitors[0].environment, c.environment);
        EXPECT_EQ(machine.spooler.monitors[0].dllName, L"cvport.dll");
        // The only red line allowed is the copy failure.
        for (const auto& line : redTexts()) EXPECT_EQ(line.rfind(fillFormat(text(L"tip.monitorcopyfail"), L""), 0), 0u);
    }
    // The simulated spooler answers as Windows does.
    machine.os.nativeArchitecture = arch::kAmd64;
    // On a 64-bit system the simulated spooler refuses an empty environment, both when adding and
    // when deleting a monitor.
    EXPECT_EQ(machine.platform().spooler.addMonitor({L"Other", L"", L"o.dll"}), spool::kInvalidEnvironment);
    EXPECT_EQ(machine.platform().spooler.deleteMonitor(L"", L"Corvalen Port"), spool::kInvalidEnvironment);
}

TEST_F(StagingTest, NoDriverDirectoryEndsTheStep) {
    // Failing GetPrinterDriverDirectoryW stops the step before any copy, so the one red line is
    // the only message.
    machine.faults.add(sim::FaultRule{L"GetPrinterDriverDirectoryW", L"", 1722, -1, 0});
    InstallResult result;
    stageAndRegisterDriver(context, result);
    EXPECT_FALSE(result.driverRegistered);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].red);
    EXPECT_EQ(messages[0].text, fillFormat(text(L"tip.readdriverdirfail"), systemErrorText(machine.platform().errors, 1033, 1722)));
}

TEST_F(StagingTest, APrinterThatCannotBeAddedKeepsTheDriver) {
    // The driver stays registered when AddPrinterW fails, and no properties page is opened.
    machine.faults.add(sim::FaultRule{L"AddPrinterW", L"", 1796, -1, 0});
    InstallResult result;
    stageAndRegisterDriver(context, result);
    EXPECT_TRUE(result.driverRegistered);
    EXPECT_FALSE(result.printerCreated);
    EXPECT_EQ(redTexts(), (std::vector<std::wstring>{
                              fillFormat(text(L"tip.installprinterfail"), systemErrorText(machine.platform().errors, 1033, 1796))}));
    EXPECT_TRUE(machine.shell.runs.empty());
}

}  // namespace
}  // namespace pos::test

/*
 * Drives the removal of a model's old printers and drivers on a simulated machine. It checks both
 * the lines a recording main window receives and the spooler state left afterwards. The inventory
 * goes into an AppContext, and selectOldDriversForRemoval turns it into printersToDelete and
 * driversToDelete, which removeOldDrivers then works through. The order is: printers, then a
 * spooler stop and start when a selected driver is installed, then each driver per environment
 * followed by its package. Packages are only deleted on Vista or later and only when there is an
 * INF path. A failure is logged with an "R " prefix and the system's reason, and the run goes on
 * with the next item.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "spooler/inventory.h"
#include "spooler_test_support.h"
#include "ui/window_messages.h"
#include "support/install_steps_support.h"

namespace pos {
namespace {

using namespace ::pos::test;

using test::loadMachine;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class RemovalTest : public ::testing::Test {
protected:
    // English resources make the logged lines equal to the literal texts expected below.
    void SetUp() override { test::loadEnglish(resources); }
    // Loads the machine, takes the inventory and selects model 6's old
    // printers and drivers, as the install job does when it starts.
    void prepare(const std::string& xml) {
        loadMachine(m, xml);
        // The recording window gets every message and log line that removeOldDrivers sends.
        context.mainWindow = window.window.handle();
        listInstalledDrivers(m.platform().spooler, m.platform().system, context.installedDrivers);
        listInstalledPrinters(m.platform().spooler, m.platform().system, context.installedPrinters);
        // Selection reads the two inventory lists just stored in the context, so it has to follow
        // them.
        selectOldDriversForRemoval(context);
    }
    // This is the tail of a failure line: the system message for the code in language 0x0409, then
    // the code in decimal in parentheses, then a newline.
    std::wstring reason(Win32Error code) { return m.platform().errors.message(code, 0x0409) + L"(" + decimal(code) + L")\n"; }

    sim::SimMachine m;
    tk::ResourceManager resources;
    // context is built from m's platform and from resources. Members are initialised in
    // declaration order, so both must stay declared above it.
    AppContext context{AppServices{m.platform(), resources, kWindowMessageView}};
    test::RecordingMainWindow window;
};

constexpr const char* kOldInstallation = R"xml(<machine>
  <os architecture="x64" version="10.0"/>
  <clock tick="1000"/>
  <spooler default="RX-POS58">
    <driver name="RX-POS58" environment="Windows x64" inf="C:\Windows\System32\DriverStore\FileRepository\rxpos58.inf_amd64\rxpos58.inf"/>
    <driver name="RX-POS58" environment="Windows NT x86" inf="C:\Windows\System32\DriverStore\FileRepository\rxpos58.inf_x86\rxpos58.inf"/>
    <driver name="Generic / Text Only" environment="Windows x64"/>
    <printer name="RX-POS58" driver="RX-POS58" port="USB001"/>
    <printer name="RX-POS58 (1)" driver="RX-POS58" port="COM1:"/>
    <printer name="Notes" driver="Generic / Text Only" port="FILE:"/>
  </spooler>
</machine>)xml";

// In the full run, both RX-POS58 printers go first. The spooler is then stopped and started once.
// After that the driver and its package are deleted in the native environment, then in Windows NT
// x86.
TEST_F(RemovalTest, RemovesPrintersThenRestartsTheSpoolerThenRemovesDriverAndPackage) {
    prepare(kOldInstallation);
    // Notes uses another driver and is not selected.
    EXPECT_THAT(context.printersToDelete, ElementsAre(L"RX-POS58", L"RX-POS58 (1)"));
    // One name covers the driver in both environments.
    ASSERT_EQ(context.driversToDelete.size(), 1u);
    removeOldDrivers(context);

    // The log is framed by four window messages before it and one after it, and an empty line
    // closes the log itself.
    EXPECT_THAT(window.events, ElementsAreArray(std::vector<std::wstring>{
        L"msg app+753 1", L"msg app+756 1", L"msg app+758 0", L"msg app+757 0",
        L"Ready to delete printers\r\nRX-POS58\r\nRX-POS58 (1)\r\n",
        L"Ready to delete drivers\r\nRX-POS58\r\n",
        L"Start deleting printer:RX-POS58", L"Delete success:RX-POS58 ",
        L"Start deleting printer:RX-POS58 (1)", L"Delete success:RX-POS58 (1) ",
        L"Try restarting the print service..", L"Starting the print service succeeded. Procedure.",
        L"Start deleting driver:RX-POS58", L"Delete success:RX-POS58 ",
        L"Start deleting package:RX-POS58", L"Delete success:RX-POS58 ",
        L"Start deleting driver:RX-POS58 (Windows NT x86)", L"Delete success:RX-POS58 (Windows NT x86) ",
        L"Start deleting package:RX-POS58 (Windows NT x86)", L"Delete success:RX-POS58 (Windows NT x86) ",
        L"", L"msg app+753 0"}));
    // The driver is gone from both environments with its packages and
    // printers; the unrelated driver and printer stay.
    ASSERT_EQ(m.spooler.printers.size(), 1u);
    EXPECT_EQ(m.spooler.printers[0].printerName, L"Notes");
    ASSERT_EQ(m.spooler.drivers.size(), 1u);
    EXPECT_EQ(m.spooler.drivers[0].name, L"Generic / Text Only");
    EXPECT_TRUE(m.spooler.packages.empty());
    // Deleting the printer that was the default leaves no default.
    EXPECT_EQ(m.spooler.defaultPrinter, L"");
    EXPECT_EQ(m.services.services[0].state, svc::kRunning);
    // stopRequests of 1 means there was a single restart for two printers.
    EXPECT_EQ(m.services.services[0].stopRequests, 1);
    EXPECT_TRUE(context.printersToDelete.empty());
    EXPECT_TRUE(context.driversToDelete.empty());
}

// On a 32-bit system the drivers carry no environment. The printer, driver and package are still
// all removed.
TEST_F(RemovalTest, OnA32BitSystemTheDefaultEnvironmentIsUsed) {
    prepare(R"(<machine><os architecture="x86" version="6.1"/><spooler>
        <driver name="RX-POS58" inf="C:\Windows\inf\oem4.inf"/>
        <printer name="Shop" driver="RX-POS58" port="USB001"/></spooler></machine>)");
    removeOldDrivers(context);
    EXPECT_TRUE(m.spooler.printers.empty());
    EXPECT_TRUE(m.spooler.drivers.empty());
    EXPECT_TRUE(m.spooler.packages.empty());
}

TEST_F(RemovalTest, NothingSelectedSendsOnlyTheFrameAndLeavesTheSpoolerAlone) {
    prepare(R"(<machine><spooler><driver name="Other" environment="Windows x64"/></spooler></machine>)");
    removeOldDrivers(context);
    // Even with nothing to remove, the frame messages and the closing empty line are sent.
    EXPECT_THAT(window.events, ElementsAre(L"msg app+753 1", L"msg app+756 1", L"msg app+758 0", L"msg app+757 0", L"", L"msg app+753 0"));
    EXPECT_EQ(m.services.services[0].stopRequests, 0);
    // The clock has not moved, so there were neither per-printer pauses nor a restart wait.
    EXPECT_EQ(m.clock.tick, 1000u);
}

TEST_F(RemovalTest, PrintersWithoutAnInstalledDriverNameAreDeletedWithoutARestart) {
    // The printer's driver contains the model's name, but no driver is
    // installed under exactly that name: nothing to restart for.
    prepare(R"(<machine><clock tick="1000"/><spooler>
        <driver name="RX-POS58 Class Driver" environment="Windows x64"/>
        <printer name="Old" driver="RX-POS58 Class Driver" port="USB001"/></spooler></machine>)");
    removeOldDrivers(context);
    // The drivers line still names RX-POS58, but no driver deletion follows, since no driver has
    // exactly that name.
    EXPECT_THAT(window.lines(), ElementsAre(L"Ready to delete printers\r\nOld\r\n", L"Ready to delete drivers\r\nRX-POS58\r\n",
                                            L"Start deleting printer:Old", L"Delete success:Old ", L""));
    EXPECT_EQ(m.services.services[0].stopRequests, 0);
    EXPECT_EQ(m.clock.tick, 1200u);  // one 200 ms pause per printer
}

// Error 5 is injected on opening RX-POS58, and error 87 on every package deletion.
TEST_F(RemovalTest, FailuresAreLoggedInRedWithTheSystemReasonAndTheRunGoesOn) {
    prepare(std::string(kOldInstallation).replace(std::string(kOldInstallation).find("</machine>"), 10,
        R"(<faults><fail op="OpenPrinterW" error="5" subject="RX-POS58"/>
                   <fail op="DeletePrinterDriverPackageW" error="87"/></faults></machine>)"));
    removeOldDrivers(context);
    // Each failure is followed by its reason line, and the next printer is still tried. The
    // restart still happens after a failed printer.
    EXPECT_THAT(window.lines(), ElementsAreArray(std::vector<std::wstring>{
        L"Ready to delete printers\r\nRX-POS58\r\nRX-POS58 (1)\r\n", L"Ready to delete drivers\r\nRX-POS58\r\n",
        L"Start deleting printer:RX-POS58", L"R Delete fail:RX-POS58 ", L"R Reason for failure:" + reason(5),
        L"Start deleting printer:RX-POS58 (1)", L"Delete success:RX-POS58 (1) ",
        L"Try restarting the print service..", L"Starting the print service succeeded. Procedure.",
        // The printer left behind still uses the driver; its x86 registration
        // goes, its package does not.
        L"Start deleting driver:RX-POS58", L"R Delete fail:RX-POS58 ", L"R Reason for failure:" + reason(3001),
        L"Start deleting driver:RX-POS58 (Windows NT x86)", L"Delete success:RX-POS58 (Windows NT x86) ",
        L"Start deleting package:RX-POS58 (Windows NT x86)", L"R Delete fail:RX-POS58 (Windows NT x86) ",
        L"R Reason for failure:" + reason(87), L""}));
    // The native RX-POS58, still in use, and Generic / Text Only remain.
    EXPECT_EQ(m.spooler.drivers.size(), 2u);
}

TEST_F(RemovalTest, AConnectionToAServersQueueIsRemovedAndTheQueueOnTheServerStays) {
    // The user's connection to the shop server's receipt queue uses the
    // model's driver too. Deleting it through an open handle would delete
    // the server's shared queue for every till that prints to it.
    prepare(R"(<machine><clock tick="1000"/><spooler default="\\shop-srv\Receipt">
        <driver name="RX-POS58" environment="Windows x64"/>
        <printer name="Till" driver="RX-POS58" port="USB001"/>
        <printer name="\\shop-srv\Receipt" driver="RX-POS58" port="IP_10.0.0.9" attributes="16"/>
        </spooler></machine>)");
    // The connection is selected through its driver, just like a local printer.
    EXPECT_THAT(context.printersToDelete, ElementsAre(L"Till", L"\\\\shop-srv\\Receipt"));
    removeOldDrivers(context);
    EXPECT_THAT(window.lines(), ::testing::IsSupersetOf({L"Start deleting printer:\\\\shop-srv\\Receipt",
                                                         L"Delete success:\\\\shop-srv\\Receipt "}));
    EXPECT_TRUE(m.spooler.deletedServerQueues.empty());  // the server's queue is untouched
    EXPECT_TRUE(m.spooler.printers.empty());             // the connection and the local queue are gone
    EXPECT_EQ(m.spooler.defaultPrinter, L"");
}

// There are three cases: the stop fails with 1061, the service is already stopped, or the start
// fails with 1058. In each case the driver deletion is still attempted, and it only succeeds in
// the first, where the spooler kept running.
TEST_F(RemovalTest, ASpoolerThatWillNotStopOrStartIsReportedAndDriversAreStillTried) {
    struct Case {
        const char* service;
        const wchar_t* line;
        const wchar_t* driverResult;
    };
    const Case cases[] = {
        {R"(<service name="Spooler" stoperror="1061"/>)", L"Failed to exit the print service, exit",
         L"Delete success:RX-POS58 "},
        {R"(<service name="Spooler" state="stopped"/>)", L"Failed to exit the print service, exit",
         L"R Delete fail:RX-POS58 "},  // a stopped spooler answers nothing (1722)
        // A spooler left down is a failure of the removal: in red.
        {R"(<service name="Spooler" starterror="1058"/>)",
         L"R Failed to start the print service. Please restart your computer", L"R Delete fail:RX-POS58 "},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh machine, context and window; only the resources come from the
        // fixture.
        sim::SimMachine machine;
        const std::string xml = std::string(R"(<machine><os architecture="x64" version="10.0"/><spooler>
            <driver name="RX-POS58" environment="Windows x64" inf="C:\x.inf"/></spooler><services>)") +
                                c.service + "</services></machine>";
        loadMachine(machine, xml);
        AppContext ctx{AppServices{machine.platform(), resources, kWindowMessageView}};
        test::RecordingMainWindow win;
        ctx.mainWindow = win.window.handle();
        // The context is filled directly, without prepare, so no printer is selected. The restart
        // is still logged because a driver is.
        ctx.installedDrivers = {{L"", L"RX-POS58", L"C:\\x.inf"}};
        ctx.driversToDelete = {L"RX-POS58"};
        removeOldDrivers(ctx);
        const auto lines = win.lines();
        ASSERT_GE(lines.size(), 5u) << c.service;
        EXPECT_EQ(lines[1], L"Try restarting the print service..") << c.service;
        EXPECT_EQ(lines[2], c.line) << c.service;
        EXPECT_EQ(lines[3], L"Start deleting driver:RX-POS58") << c.service;
        EXPECT_EQ(lines[4], c.driverResult) << c.service;
    }
}

// The package line appears only on 6.0 and only for RX-POS58. RX-POS80 has no INF path, so at most
// one package is ever tried.
TEST_F(RemovalTest, PackagesOnlyOnVistaOrLaterWithAnInfPath) {
    const std::pair<const char*, bool> cases[] = {{"5.1", false}, {"6.0", true}};
    for (const auto& [version, package] : cases) {
        sim::SimMachine machine;
        loadMachine(machine, std::string("<machine><os architecture=\"x86\" version=\"") + version + R"("/><spooler>
            <driver name="RX-POS58" inf="C:\Windows\inf\oem4.inf"/><driver name="RX-POS80"/></spooler></machine>)");
        AppContext ctx{AppServices{machine.platform(), resources, kWindowMessageView}};
        test::RecordingMainWindow win;
        ctx.mainWindow = win.window.handle();
        // The INF path of the inventory record is the one used.
        ctx.installedDrivers = {{L"", L"RX-POS58", L"C:\\Windows\\inf\\oem4.inf"}, {L"", L"RX-POS80", L""}};
        ctx.driversToDelete = {L"RX-POS58", L"RX-POS80"};
        removeOldDrivers(ctx);
        const auto lines = win.lines();
        const auto count = std::count_if(lines.begin(), lines.end(), [](const std::wstring& l) {
            return l.rfind(L"Start deleting package:", 0) == 0;
        });
        EXPECT_EQ(count, package ? 1 : 0) << version;
        // On 5.1 the package stays in the simulated spooler; on 6.0 it is removed.
        EXPECT_EQ(machine.spooler.packages.empty(), package) << version;
    }
}

TEST_F(RemovalTest, AMissingPackageFunctionIsAFailureNotASuccess) {
    // The spooler is set up without the package deletion function.
    prepare(std::string(kOldInstallation).replace(std::string(kOldInstallation).find("<spooler "), 9,
                                                  "<spooler packagefunction=\"false\" "));
    removeOldDrivers(context);
    const auto lines = window.lines();
    ASSERT_GE(lines.size(), 4u);
    // The last four lines are the x86 package's start, its failure with reason 127, and the
    // closing empty line.
    EXPECT_EQ(lines[lines.size() - 4], L"Start deleting package:RX-POS58 (Windows NT x86)");
    EXPECT_EQ(lines[lines.size() - 3], L"R Delete fail:RX-POS58 (Windows NT x86) ");
    EXPECT_EQ(lines[lines.size() - 2], L"R Reason for failure:" + reason(127));
}

TEST_F(RemovalTest, AFailedDriverDeletionSkipsItsPackage) {
    // Every driver deletion fails with 3001.
    prepare(std::string(kOldInstallation).replace(std::string(kOldInstallation).find("</machine>"), 10,
        R"(<faults><fail op="DeletePrinterDriverW" error="3001"/></faults></machine>)"));
    removeOldDrivers(context);
    // No package is tried after a failed driver, so both packages remain.
    for (const auto& line : window.lines()) EXPECT_EQ(line.find(L"package"), std::wstring::npos);
    EXPECT_EQ(m.spooler.packages.size(), 2u);
}

// RX-POS58 is installed twice in the native environment. It is deleted once, and the package
// attempt uses the later record's INF (store\b), so the store\a package stays.
TEST_F(RemovalTest, ADriverInstalledTwiceIsDeletedOnceWithTheLaterRecordsPackage) {
    prepare(R"(<machine><os architecture="x64" version="10.0"/><spooler>
        <driver name="RX-POS58" environment="Windows x64" version="3" inf="C:\store\a\rxpos58.inf"/>
        <driver name="RX-POS58" environment="Windows x64" version="4" inf="C:\store\b\rxpos58.inf"/>
        <package inf="C:\store\a\rxpos58.inf"/></spooler></machine>)");
    removeOldDrivers(context);
    const auto lines = window.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), L"Start deleting driver:RX-POS58"), 1);
    EXPECT_TRUE(m.spooler.drivers.empty());
    EXPECT_THAT(m.spooler.packages, ElementsAre(L"C:\\store\\a\\rxpos58.inf"));
}

// This test selects from lists alone, with no spooler content.
TEST_F(RemovalTest, SelectionMatchesByCaseBlindSubstringAndStartsAfresh) {
    sim::SimMachine machine;
    AppContext ctx{AppServices{machine.platform(), resources, kWindowMessageView}};
    ctx.installedDrivers = {{L"", L"Old rx-pos58 v2", L""}, {L"", L"RX-POS58", L""}, {L"", L"RX-POS80", L""}};
    ctx.installedPrinters = {{L"A", L"rx-POS58", L""}, {L"B", L"RX-POS80", L""}, {L"C", L"my RX-POS58 copy", L""}};
    ctx.printersToDelete = {L"left from an earlier job"};
    selectOldDriversForRemoval(ctx);
    // driversToDelete gets the model's name once, although "Old rx-pos58 v2" also contains it in
    // another case.
    EXPECT_THAT(ctx.driversToDelete, ElementsAre(L"RX-POS58"));
    // A and C use drivers containing RX-POS58 in any case, and B does not. The earlier "left from
    // an earlier job" entry is dropped.
    EXPECT_THAT(ctx.printersToDelete, ElementsAre(L"A", L"C"));
    // No installed driver of the model: nothing at all.
    ctx.installedDrivers = {{L"", L"RX-POS80", L""}};
    selectOldDriversForRemoval(ctx);
    EXPECT_TRUE(ctx.driversToDelete.empty());
    EXPECT_TRUE(ctx.printersToDelete.empty());
    // A model without a driver name selects nothing rather than everything.
    ctx.installedDrivers = {{L"", L"RX-POS58", L""}};
    // Model 6's entry is the one selection reads, as in prepare.
    ctx.modelDriverSets[6].driverName.clear();
    selectOldDriversForRemoval(ctx);
    EXPECT_TRUE(ctx.driversToDelete.empty());
    EXPECT_TRUE(ctx.printersToDelete.empty());
}

}  // namespace
}  // namespace pos

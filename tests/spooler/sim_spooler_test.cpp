// The simulated spooler as later steps rely on it: driver registration
// takes its files from the environment's directory, queues need a native
// driver, rights and a running spooler are required.
#include <gtest/gtest.h>

#include "platform/sim/scenario_writer.h"
#include "platform/sim/sim_spooler.h"
#include "spooler_test_support.h"

namespace pos {
namespace {

using test::loadMachine;

// Builds a version 3 driver description whose four dependent files are the four staged in kStaged.
// Only the environment changes between calls, so a test can make registration succeed or fail by
// which environment directory holds those files.
DriverInfo6 model58(const std::wstring& environment) {
    DriverInfo6 d;
    d.version = 3;
    d.name = L"RX-POS58";
    d.environment = environment;
    d.driverPath = L"PAGEPOS58LABELUNI_TY.dll";
    d.dataFile = L"RX-POS58.pcd";
    d.configFile = L"PAGEPOS58LABELUI_TY.dll";
    d.helpFile = L"RX-POS58.hlp";
    d.dependentFiles = {L"RX-POS58.hlp", L"RX-POS58.pcd", L"PAGEPOS58LABELUI_TY.dll", L"PAGEPOS58LABELUNI_TY.dll"};
    d.driverVersion = 3;
    d.mfgName = L"Corvalen";
    d.provider = L"MQ";
    return d;
}

// An x64 machine whose spooler holds the driver files under "Windows x64" alone. Each driver test
// loads it first.
constexpr const char* kStaged = R"(<machine><os architecture="x64"/><spooler>
  <environment name="Windows x64">
    <file name="PAGEPOS58LABELUNI_TY.dll"/><file name="RX-POS58.pcd"/><file name="PAGEPOS58LABELUI_TY.dll"/>
    <file name="RX-POS58.hlp"/>
  </environment></spooler></machine>)";

TEST(SimSpoolerTest, DriversRegisterFromTheirEnvironmentsDirectory) {
    sim::SimMachine m;
    loadMachine(m, kStaged);
    Spooler& s = m.platform().spooler;
    // The files are in the x64 directory only.
    EXPECT_EQ(s.addPrinterDriver(model58(L""), spool::kApdCopyAllFiles), err::kFileNotFound);
    EXPECT_EQ(s.addPrinterDriver(model58(L"Windows x64"), spool::kApdCopyAllFiles), err::kSuccess);
    // Level 8 returns the full record, so the path, the dependent files and the provider can all
    // be checked.
    const auto drivers = s.enumPrinterDrivers(L"Windows x64", 8);
    ASSERT_TRUE(drivers.ok());
    ASSERT_EQ(drivers.value.size(), 1u);
    // The installed path is the DRIVERS directory, then the x64 directory, then the driver's
    // version 3, then the file name.
    EXPECT_EQ(drivers.value[0].driverPath, L"C:\\Windows\\system32\\spool\\DRIVERS\\x64\\3\\PAGEPOS58LABELUNI_TY.dll");
    EXPECT_EQ(drivers.value[0].dependentFiles.size(), 4u);
    EXPECT_EQ(drivers.value[0].provider, L"MQ");
    // Level 1 carries the name only.
    EXPECT_EQ(s.enumPrinterDrivers(L"Windows x64", 1).value[0].provider, L"");
    // A known environment with no drivers gives an empty list. "all" covers every environment, so
    // it finds the one x64 driver. An unknown environment name is an error, not an empty list.
    EXPECT_EQ(s.enumPrinterDrivers(L"Windows NT x86", 6).value.size(), 0u);
    EXPECT_EQ(s.enumPrinterDrivers(L"all", 6).value.size(), 1u);
    EXPECT_EQ(s.enumPrinterDrivers(L"Windows 95", 6).error, spool::kInvalidEnvironment);
}

TEST(SimSpoolerTest, QueuesNeedTheNativeDriverAndBecomeDefault) {
    sim::SimMachine m;
    loadMachine(m, kStaged);
    Spooler& s = m.platform().spooler;
    PrinterInfo2 p;
    p.printerName = L"RX-POS58";
    p.portName = L"USB001";
    p.driverName = L"RX-POS58";
    p.printProcessor = L"WinPrint";
    p.attributes = spool::kAttributeLocal;
    // The queue is refused until the driver it names is registered, so the driver must be added
    // first.
    EXPECT_EQ(s.addPrinter(p), spool::kUnknownPrinterDriver);
    ASSERT_EQ(s.addPrinterDriver(model58(L"Windows x64"), spool::kApdCopyAllFiles), err::kSuccess);
    EXPECT_EQ(s.addPrinter(p), err::kSuccess);
    // A second queue with the same name is refused rather than replaced.
    EXPECT_EQ(s.addPrinter(p), spool::kPrinterAlreadyExists);
    EXPECT_EQ(s.setDefaultPrinter(L"RX-POS58"), err::kSuccess);
    EXPECT_EQ(m.spooler.defaultPrinter, L"RX-POS58");
    EXPECT_EQ(s.setDefaultPrinter(L"Nope"), spool::kInvalidPrinterName);
    // With defaultExport off, setting the default fails with kProcNotFound even for an existing
    // queue.
    m.spooler.defaultExport = false;
    EXPECT_EQ(s.setDefaultPrinter(L"RX-POS58"), err::kProcNotFound);
    // A monitor for the machine's own environment; without one the 32-bit
    // caller's "Windows NT x86" is refused on x64.
    EXPECT_EQ(s.addMonitor({L"MQ Monitor", L"", L"mqmon.dll"}), spool::kInvalidEnvironment);
    EXPECT_EQ(s.addMonitor({L"MQ Monitor", L"Windows x64", L"mqmon.dll"}), err::kSuccess);
    // Deleting a monitor applies the same environment rule as adding one.
    EXPECT_EQ(s.deleteMonitor(L"", L"MQ Monitor"), spool::kInvalidEnvironment);
    EXPECT_EQ(s.deleteMonitor(L"Windows x64", L"MQ Monitor"), err::kSuccess);
}

TEST(SimSpoolerTest, WithoutRightsOrARunningSpoolerChangesAreRefused) {
    sim::SimMachine m;
    // admin="false" takes away the rights. The Spooler service runs, so every refusal below comes
    // from rights alone.
    loadMachine(m, R"(<machine><spooler admin="false">
        <driver name="D" environment="Windows x64"/><printer name="P" driver="D" port="LPT1:"/></spooler>
        <services><service name="Spooler" state="running"/></services></machine>)");
    Spooler& s = m.platform().spooler;
    std::unique_ptr<PrinterHandle> printer;
    // Full access is refused, but use access opens. The handle it gives still cannot delete the
    // queue.
    EXPECT_EQ(s.openPrinter(L"P", spool::kPrinterAllAccess, printer), err::kAccessDenied);
    EXPECT_EQ(s.openPrinter(L"P", spool::kPrinterAccessUse, printer), err::kSuccess);
    EXPECT_EQ(printer->deletePrinter(), err::kAccessDenied);
    EXPECT_EQ(s.deletePrinterDriver(L"Windows x64", L"D"), err::kAccessDenied);
    EXPECT_EQ(s.addMonitor({L"M", L"", L"m.dll"}), err::kAccessDenied);
    EXPECT_TRUE(s.enumPrinters(spool::kEnumLocal).ok());
    // Once the Spooler service is stopped, enumeration and calls through the handle opened earlier
    // both fail with kRpcServerUnavailable.
    m.services.services[0].state = svc::kStopped;
    EXPECT_EQ(s.enumPrinters(spool::kEnumLocal).error, spool::kRpcServerUnavailable);
    EXPECT_EQ(printer->getInfo2().error, spool::kRpcServerUnavailable);
}

TEST(SimSpoolerTest, ScenarioErrorsNameTheProblem) {
    sim::SimMachine m;
    std::wstring error;
    // Each malformed scenario makes loadScenario return false. The error text names the element or
    // the bad value. The third case checks only the failure.
    EXPECT_FALSE(sim::loadScenario(m, "<machine><spooler><driver/></spooler></machine>", ".", error));
    EXPECT_NE(error.find(L"<driver> needs a name"), std::wstring::npos);
    EXPECT_FALSE(sim::loadScenario(m, "<machine><services><service name=\"S\" state=\"odd\"/></services></machine>",
                                   ".", error));
    EXPECT_NE(error.find(L"odd"), std::wstring::npos);
    EXPECT_FALSE(sim::loadScenario(m, "<machine><spooler><queue/></spooler></machine>", ".", error));
}

TEST(SimSpoolerTest, StateDumpReadsLikeTheScenario) {
    sim::SimMachine m;
    loadMachine(m, R"(<machine><spooler default="P"><driver name="D" environment="Windows x64" inf="C:\d.inf"/>
        <printer name="P" driver="D" port="LPT1:"/></spooler></machine>)");
    // The dump lists printers before drivers. A driver with an inf adds a package line for that
    // inf, in the scenario's own element syntax.
    EXPECT_EQ(sim::describeSpooler(m), (std::vector<std::wstring>{
        L"<spooler default=\"P\">", L"  <printer name=\"P\" driver=\"D\" port=\"LPT1:\"/>",
        L"  <driver name=\"D\" environment=\"Windows x64\" inf=\"C:\\d.inf\"/>", L"  <package inf=\"C:\\d.inf\"/>",
        L"</spooler>"}));
}

}  // namespace
}  // namespace pos

namespace pos {
namespace {

TEST(SimSpoolerTest, DeletePrinterThroughAConnectionDeletesTheServersQueueAndTheConnectionStays) {
    sim::SimMachine m;
    loadMachine(m, R"(<machine><spooler>
        <driver name="D" environment="Windows x64"/>
        <printer name="\\srv\Kitchen" driver="D" port="IP_10.0.0.9" attributes="16"/></spooler></machine>)");
    Spooler& s = m.platform().spooler;
    std::unique_ptr<PrinterHandle> printer;
    // Opening the connection by its \\server name with full access lets deletePrinter act on the
    // server's queue.
    ASSERT_EQ(s.openPrinter(L"\\\\srv\\Kitchen", spool::kPrinterAllAccess, printer), err::kSuccess);
    EXPECT_EQ(printer->deletePrinter(), err::kSuccess);
    // The handle is released before the state is checked.
    printer.reset();
    // The deletion is recorded as a server queue in deletedServerQueues, while the local entry
    // stays in printers.
    EXPECT_EQ(m.spooler.deletedServerQueues, std::vector<std::wstring>{L"\\\\srv\\Kitchen"});
    EXPECT_EQ(m.spooler.printers.size(), 1u);
    // A saved machine keeps what happened on the server.
    sim::SimMachine again;
    // Writing the machine out and loading it again carries deletedServerQueues across.
    loadMachine(again, sim::writeScenario(m));
    EXPECT_EQ(again.spooler.deletedServerQueues, m.spooler.deletedServerQueues);
    // The connection itself goes with DeletePrinterConnectionW, which a
    // local printer is not.
    EXPECT_EQ(s.deletePrinterConnection(L"\\\\SRV\\kitchen"), err::kSuccess);
    EXPECT_TRUE(m.spooler.printers.empty());
    // Once the connection is removed, the same name is an invalid printer name.
    EXPECT_EQ(s.deletePrinterConnection(L"\\\\srv\\Kitchen"), spool::kInvalidPrinterName);
}

}  // namespace
}  // namespace pos

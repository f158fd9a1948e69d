/*
 * Loads simulated Windows machines from XML and checks the spooler inventory code against them.
 * listInstalledDrivers and listInstalledPrinters rebuild a caller's vector of InventoryEntry
 * records, reading through the spooler and system services, so the OS version and native
 * architecture decide which environments are listed and whether INF paths are filled. Printer
 * records take their INF path from the driver list. printerExists, driverExists,
 * getDriverDirectory and setPrinterPort answer single questions over the same services. Failures
 * are injected into the simulated spooler calls, and every listing or lookup is expected to come
 * back empty or false rather than partly filled.
 */
#include <gtest/gtest.h>

#include "spooler/driver_environment.h"
#include "spooler/inventory.h"
#include "spooler_test_support.h"

namespace pos {
namespace {

using test::loadMachine;

// A 64-bit Windows 10 machine: the x64 drivers are the ones its printers
// use; an earlier installation also left x86 registrations.
constexpr const char* kX64Machine = R"(<machine>
  <os architecture="x64" version="10.0"/>
  <spooler>
    <driver name="RX-POS58" environment="Windows x64" inf="C:\Windows\INF\oem7.inf"/>
    <driver name="Generic / Text Only" environment="Windows x64" inf="C:\Windows\INF\ntprint.inf"/>
    <driver name="RX-POS58" environment="Windows x64" version="4" inf="C:\Windows\INF\oem8.inf"/>
    <driver name="RX-POS58" environment="Windows NT x86" inf="C:\Windows\INF\oem3.inf"/>
    <driver name="rx-pos80" environment="Windows x64" inf="C:\Windows\INF\oem9.inf"/>
    <printer name="RX-POS58" driver="RX-POS58" port="USB001"/>
    <printer name="Label" driver="RX-POS80" port="COM1:"/>
    <printer name="Notes" driver="Generic / Text Only" port="FILE:"/>
  </spooler>
</machine>)";

// The order is native x64 first, four entries in the spooler's own order including the second
// RX-POS58 version and the lower-case rx-pos80, then the Windows NT x86 one.
TEST(InventoryTest, ListsTheDriversOfEveryEnvironmentNativeFirstWithTheirInfPaths) {
    sim::SimMachine m;
    loadMachine(m, kX64Machine);
    // The stale record must be gone afterwards, so the call replaces the vector's content instead
    // of appending to it.
    std::vector<InventoryEntry> drivers{{L"stale", L"stale", L"stale"}};
    listInstalledDrivers(m.platform().spooler, m.platform().system, drivers);
    // Duplicates (two versions) appear as the spooler reports them; the x86
    // registration an older installer left comes after the native ones.
    ASSERT_EQ(drivers.size(), 5u);
    EXPECT_EQ(drivers[0].driverName, L"RX-POS58");
    EXPECT_EQ(drivers[0].infPath, L"C:\\Windows\\INF\\oem7.inf");
    EXPECT_EQ(drivers[2].infPath, L"C:\\Windows\\INF\\oem8.inf");
    // Indexes 0 to 3 are the four native records; index 4 is the only foreign one.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(drivers[i].environment, L"Windows x64");
    EXPECT_EQ(drivers[4].driverName, L"RX-POS58");
    EXPECT_EQ(drivers[4].environment, L"Windows NT x86");
    EXPECT_EQ(drivers[4].infPath, L"C:\\Windows\\INF\\oem3.inf");
    // Driver records leave the printer name empty.
    for (const auto& d : drivers) EXPECT_TRUE(d.printerName.empty());
}

// RX-POS58 matches two native drivers and takes oem7.inf from the first. RX-POS80 finds no driver
// because only rx-pos80 is installed, so the name match here is case-sensitive, unlike
// driverExists below.
TEST(InventoryTest, PrintersTakeTheInfPathOfTheFirstDriverOfExactlyTheirName) {
    sim::SimMachine m;
    loadMachine(m, kX64Machine);
    std::vector<InventoryEntry> printers;
    listInstalledPrinters(m.platform().spooler, m.platform().system, printers);
    ASSERT_EQ(printers.size(), 3u);
    EXPECT_EQ(printers[0].printerName, L"RX-POS58");
    EXPECT_EQ(printers[0].infPath, L"C:\\Windows\\INF\\oem7.inf");  // the first of two versions
    EXPECT_EQ(printers[1].driverName, L"RX-POS80");
    EXPECT_EQ(printers[1].infPath, L"");  // installed only as "rx-pos80"
    // Generic / Text Only resolves to ntprint.inf in the same way.
    EXPECT_EQ(printers[2].infPath, L"C:\\Windows\\INF\\ntprint.inf");
}

// On version 5.1 both the driver and the printer records keep an empty INF path.
TEST(InventoryTest, BeforeVistaOnlyNamesAreListed) {
    sim::SimMachine m;
    loadMachine(m, R"(<machine><os architecture="x86" version="5.1"/><spooler>
        <driver name="RX-POS58" inf="C:\WINDOWS\inf\oem1.inf"/>
        <printer name="P" driver="RX-POS58" port="LPT1:"/></spooler></machine>)");
    std::vector<InventoryEntry> drivers, printers;
    listInstalledDrivers(m.platform().spooler, m.platform().system, drivers);
    listInstalledPrinters(m.platform().spooler, m.platform().system, printers);
    ASSERT_EQ(drivers.size(), 1u);
    EXPECT_EQ(drivers[0].driverName, L"RX-POS58");
    EXPECT_EQ(drivers[0].infPath, L"");
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_EQ(printers[0].infPath, L"");
    // A failing version query counts as before Vista too.
    m.os.major = 10;
    m.os.versionCallFails = true;
    // The same vector is reused, so this also checks that it is refilled before the version test
    // is applied.
    listInstalledDrivers(m.platform().spooler, m.platform().system, drivers);
    EXPECT_EQ(drivers[0].infPath, L"");
}

// Both tests need the whole name. RX-POS5 and RX-POS are prefixes of installed names and are not
// found.
TEST(InventoryTest, NameTestsCompareAsTheWizardNeeds) {
    sim::SimMachine m;
    loadMachine(m, kX64Machine);
    Platform& p = m.platform();
    EXPECT_TRUE(printerExists(p.spooler, L"RX-POS58"));
    EXPECT_TRUE(printerExists(p.spooler, L"rx-pos58"));    // the spooler's names ignore case too
    EXPECT_FALSE(printerExists(p.spooler, L"RX-POS5"));
    EXPECT_TRUE(driverExists(p.spooler, p.system, L"rx-pos58"));     // driver names: ignoring case
    EXPECT_TRUE(driverExists(p.spooler, p.system, L"RX-POS80"));
    EXPECT_FALSE(driverExists(p.spooler, p.system, L"RX-POS"));
}

TEST(InventoryTest, APrinterNameIsTakenWhenALocalPrinterOrAConnectionHasItInAnyCase) {
    // The spooler refuses PRINTER_ENUM_NETWORK at level 2: asked with it,
    // every name would seem free and AddPrinterW would then fail with 1802.
    sim::SimMachine m;
    loadMachine(m, R"(<machine><os architecture="x64" version="10.0"/><spooler>
        <driver name="RX-POS58" environment="Windows x64"/>
        <printer name="RX-POS58" driver="RX-POS58" port="USB001"/>
        <printer name="\\srv\Kitchen" driver="RX-POS58" port="IP_10.0.0.9" attributes="16"/>
        </spooler></machine>)");
    Spooler& s = m.platform().spooler;
    const struct {
        const wchar_t* name;
        bool taken;
    } cases[] = {{L"RX-POS58", true}, {L"rx-pos58", true}, {L"\\\\SRV\\kitchen", true},
                 {L"RX-POS58 (1)", false}, {L"Kitchen", false}};
    // The connection \\srv\Kitchen is found as \\SRV\kitchen. Its share name alone (Kitchen) and
    // the "(1)" variant of the local name count as free.
    for (const auto& c : cases) EXPECT_EQ(printerExists(s, c.name), c.taken) << wideToUtf8(c.name);
    // The simulated spooler answers as Windows does.
    EXPECT_EQ(s.enumPrinters(spool::kEnumLocal | spool::kEnumConnections | spool::kEnumNetwork).error,
              err::kInvalidLevel);
    ASSERT_EQ(s.enumPrinters(spool::kEnumLocal).value.size(), 1u);
    ASSERT_EQ(s.enumPrinters(spool::kEnumConnections).value.size(), 1u);
}

TEST(InventoryTest, FailuresGiveEmptyAnswers) {
    sim::SimMachine m;
    loadMachine(m, kX64Machine);
    // All three spooler queries fail with error 1722.
    m.faults.add({L"EnumPrintersW", L"", 1722, -1, 0});
    m.faults.add({L"EnumPrinterDriversW", L"", 1722, -1, 0});
    m.faults.add({L"GetPrinterDriverDirectoryW", L"", 1722, -1, 0});
    Platform& p = m.platform();
    std::vector<InventoryEntry> list{{L"a", L"b", L"c"}};
    listInstalledPrinters(p.spooler, p.system, list);
    // The stale record is dropped even though nothing could be read.
    EXPECT_TRUE(list.empty());
    list.push_back({L"a", L"b", L"c"});
    listInstalledDrivers(p.spooler, p.system, list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(printerExists(p.spooler, L"RX-POS58"));
    EXPECT_FALSE(driverExists(p.spooler, p.system, L"RX-POS58"));
    // getDriverDirectory returns the failing code together with an empty value.
    const auto dir = getDriverDirectory(p.spooler, p.system);
    EXPECT_EQ(dir.error, 1722u);
    EXPECT_EQ(dir.value, L"");
}

// Each architecture maps to its own folder under spool\DRIVERS (x64, W32X86, ARM64, IA64). The
// path always ends in one backslash, so a file name can be appended directly.
TEST(InventoryTest, DriverDirectoryIsTheNativeOnesWithOneBackslash) {
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"x64", L"C:\\Windows\\system32\\spool\\DRIVERS\\x64\\"},
        {"x86", L"C:\\Windows\\system32\\spool\\DRIVERS\\W32X86\\"},
        {"arm64", L"C:\\Windows\\system32\\spool\\DRIVERS\\ARM64\\"},
        {"ia64", L"C:\\Windows\\system32\\spool\\DRIVERS\\IA64\\"},
    };
    for (const auto& [arch, expected] : cases) {
        sim::SimMachine m;
        // Only the architecture is set; the machine has no version and no spooler content.
        loadMachine(m, std::string("<machine><os architecture=\"") + arch + "\"/></machine>");
        const auto dir = getDriverDirectory(m.platform().spooler, m.platform().system);
        ASSERT_TRUE(dir.ok()) << arch;
        EXPECT_EQ(dir.value, expected) << arch;
    }
}

// The environment strings are the same ones the driver records above carry.
TEST(InventoryTest, EnvironmentFollowsTheNativeProcessor) {
    EXPECT_EQ(driverEnvironmentFor(arch::kX86), L"Windows NT x86");
    EXPECT_EQ(driverEnvironmentFor(arch::kAmd64), L"Windows x64");
    EXPECT_EQ(driverEnvironmentFor(arch::kIa64), L"Windows IA64");
    EXPECT_EQ(driverEnvironmentFor(arch::kArm64), L"Windows ARM64");
    EXPECT_EQ(driverEnvironmentFor(arch::kArm), L"");  // unknown: the spooler's default
}

// setPrinterPort returns a Win32 error code. It returns success for an existing printer and
// spool::kInvalidPrinterName for an unknown one. Only the named printer's port changes; its driver
// and the other printers stay as they were.
TEST(InventoryTest, SetPrinterPortMovesAnExistingPrinterAndReportsWhatStopsIt) {
    sim::SimMachine m;
    loadMachine(m, kX64Machine);
    Platform& p = m.platform();
    EXPECT_EQ(setPrinterPort(p.spooler, L"RX-POS58", L"COM3:"), err::kSuccess);
    EXPECT_EQ(setPrinterPort(p.spooler, L"No such printer", L"COM3:"), spool::kInvalidPrinterName);
    ASSERT_EQ(m.spooler.printers.size(), 3u);
    EXPECT_EQ(m.spooler.printers[0].portName, L"COM3:");
    EXPECT_EQ(m.spooler.printers[0].driverName, L"RX-POS58");
    EXPECT_EQ(m.spooler.printers[1].portName, L"COM1:");
    // Without the rights to administer the printer nothing moves.
    m.spooler.admin = false;
    // Without admin rights the call returns err::kAccessDenied, and the port stays COM3: from the
    // earlier move.
    EXPECT_EQ(setPrinterPort(p.spooler, L"RX-POS58", L"USB002"), err::kAccessDenied);
    EXPECT_EQ(m.spooler.printers[0].portName, L"COM3:");
}

}  // namespace
}  // namespace pos

/*
 * Checks the system facts read through a simulated machine: the version label and build text, the
 * processor name, the architecture name, and the WOW64 and Vista-or-later answers. Each case
 * starts from a fresh SimMachine that holds only the registry values or OS fields it sets. It then
 * calls the reader on that machine's platform interfaces.
 */
#include <gtest/gtest.h>

#include "platform/sim/sim_machine.h"
#include "sysinfo/system_facts.h"

namespace pos {
namespace {

constexpr wchar_t kVersionKey[] = L"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// A null string field or an empty ubr leaves that value out of the registry, so one row can test a
// reader with any value missing.
struct VersionCase {
    const char* label;
    const wchar_t* product;        // null: value absent
    const wchar_t* build;          // null: value absent
    std::optional<std::uint32_t> ubr;
    const wchar_t* displayVersion;
    const wchar_t* csdVersion;
    std::wstring expectedLabel;
    std::wstring expectedBuild;
};

class WindowsVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(WindowsVersionTest, VersionAndBuildLabels) {
    const auto& c = GetParam();
    sim::SimMachine m;
    m.addRegistryKey(kVersionKey, 64);
    if (c.product) m.setRegistryString(kVersionKey, 64, L"ProductName", c.product);
    if (c.build) m.setRegistryString(kVersionKey, 64, L"CurrentBuildNumber", c.build);
    if (c.ubr) m.setRegistryDword(kVersionKey, 64, L"UBR", *c.ubr);
    if (c.displayVersion) m.setRegistryString(kVersionKey, 64, L"DisplayVersion", c.displayVersion);
    if (c.csdVersion) m.setRegistryString(kVersionKey, 64, L"CSDVersion", c.csdVersion);

    const auto info = ReadWindowsVersion(m.platform().registry, m.platform().system);
    EXPECT_EQ(VersionLabelText(info), c.expectedLabel);
    EXPECT_EQ(info.buildText, c.expectedBuild);
}

// The label is the product name followed, in parentheses, by the display version or else the
// service pack. At builds 22631 and 22000 the first "10" in the name becomes "11" ("Windows 10 Pro
// 10" gives "Windows 11 Pro 10()"), while 19045 keeps it. The build text joins build and UBR with
// a dot. With no UBR it is the build alone, and with no build it is empty even when UBR is set.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsVersionTest,
    ::testing::Values(
        VersionCase{"win11", L"Windows 10 Pro", L"22631", 2861u, L"23H2", nullptr, L"Windows 11 Pro(23H2)", L"22631.2861"},
        VersionCase{"win10", L"Windows 10 Pro", L"19045", 3448u, L"22H2", nullptr, L"Windows 10 Pro(22H2)", L"19045.3448"},
        VersionCase{"no10", L"Windows Server 2022", L"22000", std::nullopt, L"21H2", nullptr,
                    L"Windows Server 2022(21H2)", L"22000"},
        VersionCase{"firstOnly", L"Windows 10 Pro 10", L"22000", std::nullopt, nullptr, nullptr,
                    L"Windows 11 Pro 10()", L"22000"},
        VersionCase{"servicePack", L"Windows 7 Professional", L"7601", std::nullopt, nullptr, L"Service Pack 1",
                    L"Windows 7 Professional(Service Pack 1)", L"7601"},
        VersionCase{"noBuild", L"Windows 10 Pro", nullptr, 3448u, L"22H2", nullptr, L"Windows 10 Pro(22H2)", L""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SystemFactsTest, VersionKeyIsReadThroughThe64BitView) {
    sim::SimMachine m;
    // Only the 32-bit view holds the key: a 32-bit read of the registry would
    // find it, the 64-bit view read must not.
    m.setRegistryString(kVersionKey, 32, L"ProductName", L"Windows 10 Pro");
    // With only the 32-bit view filled, the 64-bit read finds no product name, and the label is
    // just the empty parentheses.
    EXPECT_EQ(VersionLabelText(ReadWindowsVersion(m.platform().registry, m.platform().system)), L"()");
    m.setRegistryString(kVersionKey, 64, L"ProductName", L"Windows 10 Pro");
    EXPECT_EQ(ReadWindowsVersion(m.platform().registry, m.platform().system).productName, L"Windows 10 Pro");
    // A successful read also writes the product name, ending in CRLF, to the debug output the
    // simulated OS keeps.
    ASSERT_FALSE(m.os.debugOutput.empty());
    EXPECT_EQ(m.os.debugOutput.back(), L"Windows 10 Pro\r\n");
}

TEST(SystemFactsTest, ProcessorNameFallsBackToUnknown) {
    sim::SimMachine m;
    EXPECT_EQ(ReadProcessorName(m.platform().registry), L"Unknown");
    const std::wstring key = L"HKLM\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
    m.setRegistryString(key, 0, L"ProcessorNameString", L"Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz");
    EXPECT_EQ(ReadProcessorName(m.platform().registry), L"Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz");
    // A name longer than the 1024-byte buffer can't be read.
    m.setRegistryString(key, 0, L"ProcessorNameString", std::wstring(600, L'x'));
    EXPECT_EQ(ReadProcessorName(m.platform().registry), L"Unknown");
}

TEST(SystemFactsTest, ArchitectureNamesUseTheNativeProcessor) {
    // These are native-architecture values as the simulated OS reports them; 7 matches none of the
    // named cases and gives Unknown.
    const std::pair<std::uint16_t, const wchar_t*> cases[] = {
        {0, L"x86"}, {5, L"ARM32"}, {6, L"IA64"}, {9, L"x64 (AMD / Intel)"}, {12, L"ARM64"}, {7, L"Unknown"}};
    for (const auto& [value, name] : cases) {
        sim::SimMachine m;
        m.os.nativeArchitecture = value;
        EXPECT_EQ(ReadArchitectureName(m.platform().system), name) << value;
    }
}

TEST(SystemFactsTest, Wow64AndVistaQuestions) {
    sim::SimMachine m;
    m.os.nativeArchitecture = 9;
    // A native value of 9, named x64 above, counts as WOW64 when the call works; a failing call,
    // or a native value of 0, answers no.
    EXPECT_TRUE(IsRunningUnderWow64(m.platform().system));
    m.os.wow64CallFails = true;
    EXPECT_FALSE(IsRunningUnderWow64(m.platform().system));
    m.os.nativeArchitecture = 0;
    m.os.wow64CallFails = false;
    EXPECT_FALSE(IsRunningUnderWow64(m.platform().system));

    // Major 6 and above counts as Vista or later; when the version call fails, the answer is no
    // even on major 10.
    m.os.major = 6;
    EXPECT_TRUE(IsVistaOrLater(m.platform().system));
    m.os.major = 5;
    EXPECT_FALSE(IsVistaOrLater(m.platform().system));
    m.os.major = 10;
    m.os.versionCallFails = true;
    EXPECT_FALSE(IsVistaOrLater(m.platform().system));
}

}  // namespace
}  // namespace pos

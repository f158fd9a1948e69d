/*
 * Loads XML scenarios into a simulated machine and reads them back through its Platform interface.
 * The tests cover the os, registry, clock and faults sections, the messages that say what is wrong
 * with a malformed scenario, and the system error texts in each language. Each test works on its
 * own sim::SimMachine, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "platform/sim/scenario_file.h"
#include "platform/sim/sim_machine.h"

namespace pos {
namespace {

TEST(ScenarioTest, DescribesOsRegistryClockAndFaults) {
    sim::SimMachine m;
    std::wstring error;
    ASSERT_TRUE(sim::loadScenario(m, R"(<machine>
        <os architecture="arm64" version="6.1" build="7601" uilanguage="2052" servicepack="Service Pack 1"/>
        <clock tick="4294967000" time="2026-12-31 23:59:59.900"/>
        <registry>
          <key path="HKEY_LOCAL_MACHINE\SOFTWARE\Test" view="64">
            <value name="Text" data="hello"/>
            <value name="Number" type="dword" data="0x10"/>
          </key>
        </registry>
        <faults><fail op="RegQueryValueExW" error="5" times="1"/></faults>
      </machine>)", ".", error)) << wideToUtf8(error);

    Platform& p = m.platform();
    // "arm64" reads back as 12, the Windows processor-architecture number for ARM64.
    EXPECT_EQ(p.system.nativeProcessorArchitecture(), 12);
    EXPECT_EQ(p.system.userDefaultUiLanguage(), 2052);
    EXPECT_EQ(p.system.version()->servicePack, L"Service Pack 1");

    std::unique_ptr<RegistryKey> key;
    // The key was declared with view="64", so opening it without kWow64_64Key finds nothing.
    EXPECT_EQ(p.registry.openKey(RegistryHive::LocalMachine, L"SOFTWARE\\Test", regaccess::kKeyRead, key),
              err::kFileNotFound);  // only in the 64-bit view
    // Path and value names match regardless of case: software\\test and TEXT still find the key
    // and the value.
    ASSERT_EQ(p.registry.openKey(RegistryHive::LocalMachine, L"software\\test",
                                 regaccess::kKeyRead | regaccess::kWow64_64Key, key),
              err::kSuccess);
    EXPECT_EQ(key->readString(L"TEXT", 512).error, 5u);  // the injected fault, once
    EXPECT_EQ(key->readString(L"TEXT", 512).value, L"hello");
    // The data "0x10" is read as hex, giving 16.
    EXPECT_EQ(key->readDword(L"Number").value, 16u);
    // A string value read as a dword fails with kInvalidData.
    EXPECT_EQ(key->readDword(L"Text").error, err::kInvalidData);

    // The tick count wraps; local time runs on with it.
    p.clock.sleep(500);
    // 4294967000 plus 500 is 4294967500, which wraps past 2^32 to 204. The clock's .900 plus 500
    // ms carries into the next second, day, month and year, leaving 400 ms.
    EXPECT_EQ(p.clock.tickCount(), 204u);
    const LocalTime t = p.clock.localTime();
    EXPECT_EQ(t.year, 2027);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.milliseconds, 400);
}

TEST(ScenarioTest, BadScenariosNameTheirFault) {
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"<machine><os architecture=\"sparc\"/></machine>", L"unknown architecture"},
        {"<machine><printers/></machine>", L"unknown scenario section"},
        {"<machine><registry><key/></registry></machine>", L"needs a path"},
        {"<machine><registry><key path=\"HKLM\\X\"><value name=\"n\" type=\"dword\" data=\"x\"/></key></registry></machine>",
         L"out of range"},
        {"<machine><clock time=\"yesterday\"/></machine>", L"is not YYYY"},
        {"<machine><os build=\"12a\"/>", L"not well-formed"},
        {"<computer/>", L"root element"},
        {"<machine><ports><adapter address=\"10.0.0.2\" type=\"vpn\"/></ports></machine>", L"unknown <adapter> type"},
        {"<machine><ports><netprinter address=\"10.0.0.9\" namehex=\"5G\"/></ports></machine>", L"namehex"},
    };
    for (const auto& [xml, expected] : cases) {
        sim::SimMachine m;
        std::wstring error;
        // Each case gets a fresh machine, and only a fragment of the message has to appear, not
        // the whole text.
        EXPECT_FALSE(sim::loadScenario(m, xml, ".", error)) << xml;
        EXPECT_NE(error.find(expected), std::wstring::npos) << xml << " -> " << wideToUtf8(error);
    }
}

TEST(ScenarioTest, ErrorTextsFollowTheLanguageAndEndInCrLf) {
    sim::SimMachine m;
    EXPECT_EQ(m.platform().errors.message(5, 1033), L"Access is denied.\r\n");
    EXPECT_EQ(m.platform().errors.message(5, 2052), L"拒绝访问。\r\n");
    // A number with no known text gives an empty string, without the CRLF.
    EXPECT_EQ(m.platform().errors.message(99999, 1033), L"");
}

}  // namespace
}  // namespace pos

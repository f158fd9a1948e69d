// The simulated machine's files, programs and plug-and-play devices as the
// install engine's tests and scenarios rely on them.
#include <gtest/gtest.h>

#include "base/text.h"
#include "spooler/folder_tree.h"
#include "platform/sim/scenario_file.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_shell.h"

namespace pos {
namespace {

TEST(SimEngineServicesTest, ScenarioSectionsFillTheMachine) {
    sim::SimMachine m;
    std::wstring error;
    ASSERT_TRUE(sim::loadScenario(m, R"(<machine>
      <files>
        <folder path="C:\Data\Empty"/>
        <file path="C:\Data\a.txt" text="hello"/>
        <file path="C:\Data\b.bin" size="3" readonly="1"/>
      </files>
      <programs><program kind="devcon-install" exit="5" effect="0"/></programs>
      <pnp><device hardwareid="USBPRINT\MQ-TSPL-7319"/></pnp>
    </machine>)", ".", error)) << wideToUtf8(error);
    EXPECT_EQ(sim::simFileContent(m, L"c:\\data\\A.TXT"), (std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_TRUE(sim::simFolderExists(m, L"C:\\Data\\Empty"));
    std::unique_ptr<OpenFolder> data;
    ASSERT_EQ(m.platform().fileSystem.openFolder(L"C:\\Data", data), err::kSuccess);
    EXPECT_EQ(data->deleteEntry(L"b.bin"), err::kAccessDenied);
    ASSERT_EQ(m.shell.rules.size(), 1u);
    EXPECT_EQ(m.shell.rules[0].exitCode, 5u);
    EXPECT_EQ(m.pnp.presentHardwareIds, std::vector<std::wstring>{L"USBPRINT\\MQ-TSPL-7319"});

    for (const char* bad : {R"(<machine><programs><program kind="notepad"/></programs></machine>)",
                            R"(<machine><files><file path="relative.txt"/></files></machine>)",
                            R"(<machine><pnp><device/></pnp></machine>)"}) {
        sim::SimMachine other;
        EXPECT_FALSE(sim::loadScenario(other, bad, ".", error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

std::vector<std::uint8_t> bytes(std::initializer_list<std::uint8_t> b) { return b; }

TEST(SimEngineServicesTest, FilesBehaveAsTheWindowsCallsDo) {
    sim::SimMachine m;
    FileSystem& fs = m.platform().fileSystem;
    std::unique_ptr<OpenFolder> root, a, sub;
    EXPECT_EQ(fs.openFolder(L"C:\\a", a), err::kFileNotFound);
    ASSERT_EQ(fs.openFolder(L"C:\\", root), err::kSuccess);
    EXPECT_EQ(root->path(), L"C:\\");
    EXPECT_EQ(root->createFolder(L"a", FolderProtection::Inherited, a), err::kSuccess);
    EXPECT_EQ(a->path(), L"C:\\a");
    EXPECT_EQ(root->createFolder(L"A", FolderProtection::Inherited, sub), err::kAlreadyExists);
    EXPECT_EQ(writeFileInPlace(*a, L"x.dll", bytes({1})), err::kSuccess);
    EXPECT_EQ(writeFileInPlace(*a, L"y.txt", bytes({2})), err::kSuccess);
    EXPECT_EQ(a->createFolder(L"sub", FolderProtection::Inherited, sub), err::kSuccess);
    const auto dlls = fs.findFiles(L"C:\\a\\*.dll");
    ASSERT_TRUE(dlls.ok());
    ASSERT_EQ(dlls.value.size(), 1u);
    EXPECT_EQ(dlls.value[0].name, L"x.dll");
    EXPECT_EQ(fs.findFiles(L"C:\\a\\*.*").value.size(), 5u);  // ".", "..", sub, x.dll, y.txt
    EXPECT_EQ(fs.findFiles(L"C:\\nope\\*").error, err::kPathNotFound);
    EXPECT_EQ(root->deleteEntry(L"a"), 145u);
    sub.reset();
    a.reset();
    deleteFolderTree(fs, L"C:\\a\\");
    EXPECT_FALSE(sim::simFolderExists(m, L"C:\\a"));
    // The spooler's folder is shared by both views; the rest of system32 is not.
    std::unique_ptr<OpenFolder> drivers, system;
    ASSERT_EQ(fs.openFolder(L"C:\\Windows\\System32\\spool\\DRIVERS\\x64", drivers), 0u);
    EXPECT_EQ(writeFileInPlace(*drivers, L"z.dll", bytes({3})), 0u);
    EXPECT_EQ(m.spooler.environments[1].files.count(L"z.dll"), 1u);
    ASSERT_EQ(fs.openFolder(L"C:\\Windows\\System32", system), 0u);
    EXPECT_EQ(writeFileInPlace(*system, L"z.dll", bytes({3})), 0u);
    EXPECT_TRUE(sim::simFileContent(m, L"C:\\Windows\\SysWOW64\\z.dll"));
    EXPECT_TRUE(fs.readFile(L"C:\\Windows\\Sysnative\\spool\\DRIVERS\\x64\\z.dll").ok());
}

TEST(SimEngineServicesTest, NewFilesTakeTheirNameThroughTheirHandleOrGo) {
    sim::SimMachine m;
    sim::addSimFile(m, L"C:\\Data\\report.zip", {'o', 'l', 'd'});
    std::unique_ptr<OpenFolder> data;
    ASSERT_EQ(m.platform().fileSystem.openFolder(L"C:\\Data", data), err::kSuccess);
    // A file at the first unique name is skipped, never opened.
    sim::addSimFile(m, L"C:\\Data\\report.zip.~1.tmp", {'p'});
    {
        std::unique_ptr<NewFile> file;
        ASSERT_EQ(data->createNewFile(L"report.zip", file), err::kSuccess);
        EXPECT_EQ(file->name(), L"report.zip.~2.tmp");
        ASSERT_EQ(file->write(bytes({'n', 'e', 'w'})), err::kSuccess);
        EXPECT_EQ(file->commit(L"report.zip", false), err::kAlreadyExists);
        EXPECT_EQ(sim::simFileContent(m, L"C:\\Data\\report.zip"), bytes({'o', 'l', 'd'}));
        ASSERT_EQ(file->commit(L"report.zip", true), err::kSuccess);
    }
    EXPECT_EQ(sim::simFileContent(m, L"C:\\Data\\report.zip"), bytes({'n', 'e', 'w'}));
    EXPECT_EQ(sim::simFileContent(m, L"C:\\Data\\report.zip.~1.tmp"), bytes({'p'}));
    {
        std::unique_ptr<NewFile> file;
        ASSERT_EQ(data->createNewFile(L"report.zip", file), err::kSuccess);
    }  // never committed: deleted through its handle
    EXPECT_EQ(sim::simTreeBelow(m, L"C:\\Data"),
              (std::vector<std::wstring>{L"C:\\Data\\report.zip", L"C:\\Data\\report.zip.~1.tmp"}));
    // Folders on the way that are links are refused, by path or by name.
    sim::addSimFile(m, L"C:\\Shop\\inner\\prices.db", {'p'});
    sim::applySimSwapNow(m, sim::SimSwap{L"", 0, L"C:\\Data\\link", {}, L"C:\\Shop", {}});
    std::unique_ptr<OpenFolder> through;
    EXPECT_EQ(m.platform().fileSystem.openFolder(L"C:\\Data\\link\\inner", through), err::kStoppedOnLink);
    EXPECT_EQ(m.platform().fileSystem.openFolder(L"C:\\Data\\link", through), err::kStoppedOnLink);
    EXPECT_EQ(data->openFolder(L"link", through), err::kStoppedOnLink);
    EXPECT_EQ(data->openFolder(L"..", through), err::kInvalidName);
}

TEST(SimEngineServicesTest, RemovingATreeTakesALinkInsideItAsALinkEvenWhenItsAttributesCannotBeRead) {
    sim::SimMachine m;
    FileSystem& fs = m.platform().fileSystem;
    sim::addSimFile(m, L"C:\\pkg\\j\\target.dll", {1});
    sim::setSimFolderSecurity(m, L"C:\\pkg\\j", true, true);  // a junction: its content is someone else's
    m.faults.add(sim::FaultRule{L"GetFileAttributesW", L"C:\\pkg\\j", err::kAccessDenied});
    deleteFolderTree(fs, L"C:\\pkg");
    EXPECT_TRUE(sim::simFileContent(m, L"C:\\pkg\\j\\target.dll"));
}

TEST(SimEngineServicesTest, CommandLinesSplitAsWindowsSplitsThem) {
    EXPECT_EQ(sim::splitCommandLine(L" printui.dll, PrintUIEntry /p /n\"RX POS 58\" "),
              (std::vector<std::wstring>{L"printui.dll,", L"PrintUIEntry", L"/p", L"/nRX POS 58"}));
    EXPECT_EQ(sim::splitCommandLine(L" /r remove  \"USBPRINT\\MQ-TSPL-7319\" "),
              (std::vector<std::wstring>{L"/r", L"remove", L"USBPRINT\\MQ-TSPL-7319"}));
}

}  // namespace
}  // namespace pos

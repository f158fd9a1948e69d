// The support report read back with the program's own zip reader: every
// member there, the log file byte for byte, the machine's lists in it.
#include "ui/wizard_fixture.h"

#include "app/support_report.h"
#include "base/text.h"
#include "engine/log_file.h"
#include "formats/archive/zip_archive.h"
#include "platform/sim/sim_file_system.h"

namespace pos::test {
namespace {

class SupportReportTest : public WizardTest {
protected:
    void SetUp() override {
        loadScenario("shop-pc.xml");
        const PreparedLogFile log = prepareDefaultLogFile(machine.platform().session, machine.platform().fileSystem,
                                                           machine.platform().clock);
        ASSERT_EQ(log.error, 0u);
        context.logFile = std::make_shared<LogFile>(machine.platform().fileSystem, machine.platform().clock, log.path);
    }
    std::string member(const tk::ZipArchive& zip, const char* name) {
        std::vector<std::uint8_t> out;
        EXPECT_EQ(zip.extract(std::string_view(name), out), tk::ZipError::None) << name;
        return {out.begin(), out.end()};
    }
    std::vector<std::uint8_t> fileBytes(const std::wstring& path) {
        return sim::simFileContent(machine, path).value_or(std::vector<std::uint8_t>{});
    }
};

TEST_F(SupportReportTest, HoldsEveryPartWithTheLogByteForByte) {
    // A log of a good size, with Chinese text and a failure line.
    for (int i = 0; i < 2000; ++i) context.logFile->write(L"第 " + decimal(i) + L" 行 line of the install", i % 7 == 0);
    context.lastTestPrint->set(L"port USB001 - sent; printer state 0: ready");

    auto zip = tk::ZipArchive::open(BuildSupportReport(context));
    ASSERT_TRUE(zip.has_value());
    ASSERT_EQ(zip->entries().size(), std::size(kReportMembers));
    for (std::size_t i = 0; i < std::size(kReportMembers); ++i) EXPECT_EQ(zip->entries()[i].name, kReportMembers[i]);

    const std::vector<std::uint8_t> log = fileBytes(context.logFile->path());
    ASSERT_GT(log.size(), 50000u);
    EXPECT_EQ(member(*zip, "install.log"), std::string(log.begin(), log.end()));
    EXPECT_NE(member(*zip, "version.txt").find("V2.1.1"), std::string::npos);
    const std::string system = member(*zip, "system.txt");
    EXPECT_NE(system.find("WOW64\t"), std::string::npos);
    EXPECT_NE(system.find(wideToUtf8(context.logFile->path())), std::string::npos);
    // The shop PC's ports, its old queues and drivers, its USB printers.
    EXPECT_NE(member(*zip, "ports.txt").find("USB001\tusb\t"), std::string::npos);
    EXPECT_NE(member(*zip, "ports.txt").find("COM1:\tserial\t"), std::string::npos);
    for (const auto& p : machine.spooler.printers)
        EXPECT_NE(member(*zip, "printers.txt").find(wideToUtf8(p.printerName) + "\t"), std::string::npos);
    EXPECT_NE(member(*zip, "drivers.txt").find("\tWindows x64\t"), std::string::npos);
    EXPECT_NE(member(*zip, "usb.txt").find("USB001\t0x"), std::string::npos);
    EXPECT_NE(member(*zip, "testprint.txt").find("printer state 0: ready"), std::string::npos);
}

TEST_F(SupportReportTest, SavedThroughATemporaryFileThatDoesNotStay) {
    const std::wstring folder = L"C:\\Support\\new folder";
    const std::wstring path = folder + L"\\report.zip";
    ASSERT_EQ(SaveSupportReport(context, path), 0u);
    EXPECT_EQ(sim::simTreeBelow(machine, folder), std::vector<std::wstring>{path});
    // Over an existing report.
    ASSERT_EQ(SaveSupportReport(context, path), 0u);
    EXPECT_EQ(sim::simTreeBelow(machine, folder), std::vector<std::wstring>{path});
    EXPECT_TRUE(tk::ZipArchive::open(fileBytes(path)).has_value());

    // A failed write or rename leaves the good report where it was, and no
    // temporary file.
    const std::vector<std::uint8_t> good = fileBytes(path);
    for (const wchar_t* op : {L"WriteFile", L"SetFileInformationByHandle"}) {
        machine.faults.add(sim::FaultRule{op, L"", 5, 1, 0});
        EXPECT_EQ(SaveSupportReport(context, path), 5u) << wideToUtf8(op);
        EXPECT_EQ(fileBytes(path), good);
        EXPECT_EQ(sim::simTreeBelow(machine, folder), std::vector<std::wstring>{path});
    }

    for (const wchar_t* bad : {L"report.zip", L"C:\\a\\..\\report.zip", L"\\\\?\\C:\\report.zip", L""})
        EXPECT_EQ(SaveSupportReport(context, bad), 87u) << wideToUtf8(bad);
}

// A standard user's files, that no report may touch.
class SupportReportAttackTest : public SupportReportTest {
protected:
    void addShop() {
        sim::addSimFile(machine, L"C:\\Shop\\prices.db", {'p', 'r'});
        sim::addSimFile(machine, L"C:\\Shop\\till\\float.txt", {'f'});
    }
    void expectShopUntouched() {
        EXPECT_EQ(sim::simTreeBelow(machine, L"C:\\Shop"),
                  (std::vector<std::wstring>{L"C:\\Shop\\prices.db", L"C:\\Shop\\till\\", L"C:\\Shop\\till\\float.txt"}));
        EXPECT_EQ(sim::simFileContent(machine, L"C:\\Shop\\prices.db"), (std::vector<std::uint8_t>{'p', 'r'}));
    }
    void reset() {
        std::lock_guard lock(machine.mutex);
        std::erase_if(machine.files.nodes, [](const auto& n) {
            return n.first.rfind(L"c:\\support", 0) == 0 || n.first.rfind(L"c:\\shop", 0) == 0;
        });
    }
};

TEST_F(SupportReportAttackTest, AFolderOnTheWaySwappedForALinkBetweenAnyTwoCallsLeadsNowhere) {
    // C:\Support exists (users may write a folder at the drive's root),
    // "cases" is made by the report. Either is swapped for a link to the
    // shop's folder before each of the report's file calls in turn.
    const std::wstring path = L"C:\\Support\\cases\\shop12.zip";
    const auto onTheWay = [](std::wstring_view subject) {
        return toLowerAscii(std::wstring(subject)).rfind(L"c:\\support", 0) == 0;
    };
    int calls = 0;
    reset();
    sim::addSimFolder(machine, L"C:\\Support");
    machine.faults.setCallHook([&](std::wstring_view, std::wstring_view subject) { calls += onTheWay(subject) ? 1 : 0; });
    ASSERT_EQ(SaveSupportReport(context, path), 0u);
    machine.faults.setCallHook(nullptr);
    ASSERT_GE(calls, 5);  // the folders, the new file, its write and its rename

    for (const wchar_t* swapped : {L"C:\\Support", L"C:\\Support\\cases"}) {
        for (int swapAt = 0; swapAt <= calls; ++swapAt) {
            SCOPED_TRACE(wideToUtf8(swapped) + " swapped before call " + std::to_string(swapAt));
            reset();
            sim::addSimFolder(machine, L"C:\\Support");
            addShop();
            int seen = 0;
            bool happened = false;
            machine.faults.setCallHook([&](std::wstring_view, std::wstring_view subject) {
                if (!onTheWay(subject) || seen++ != swapAt) return;
                // The folder that is not there yet is swapped once it is.
                if (!sim::simFolderExists(machine, swapped)) return;
                sim::applySimSwapNow(machine, sim::SimSwap{L"", 0, swapped, {}, L"C:\\Shop", {}});
                happened = true;
            });
            const Win32Error e = SaveSupportReport(context, path);
            machine.faults.setCallHook(nullptr);
            expectShopUntouched();
            // Without a swap it is saved where it was asked; with one, it
            // went into the folder held before the swap or failed.
            if (!happened) {
                EXPECT_EQ(e, 0u);
                EXPECT_TRUE(tk::ZipArchive::open(fileBytes(path)).has_value());
            }
        }
    }
}

TEST_F(SupportReportAttackTest, AFilePlantedAtATemporaryNameIsLeftAlone) {
    // A user plants files where a report's temporary file would go (the
    // name an older build used, and the first unique name): a second name
    // of the shop's file, and a link. Neither is opened, written or deleted.
    const std::wstring path = L"C:\\Support\\report.zip";
    reset();
    addShop();
    {
        std::lock_guard lock(machine.mutex);
        sim::SimFileNode second{L"C:\\Support\\report.zip.tmp", false, false, {}};
        second.hardLinkTo = L"C:\\Shop\\prices.db";
        machine.files.nodes[L"c:\\support\\report.zip.tmp"] = second;
    }
    sim::addSimFolder(machine, L"C:\\Support");
    sim::applySimSwapNow(machine, sim::SimSwap{L"", 0, L"C:\\Support\\report.zip.~1.tmp", {}, L"C:\\Shop", {}});
    const std::vector<std::wstring> planted = sim::simTreeBelow(machine, L"C:\\Support");

    ASSERT_EQ(SaveSupportReport(context, path), 0u);
    EXPECT_TRUE(tk::ZipArchive::open(fileBytes(path)).has_value());
    std::vector<std::wstring> after = sim::simTreeBelow(machine, L"C:\\Support");
    std::erase(after, path);
    EXPECT_EQ(after, planted);
    expectShopUntouched();
}

TEST_F(SupportReportAttackTest, TheDefaultReportFollowsTheLogFolder) {
    // A maker's folder others could change: the log folder is the program's
    // own directly in ProgramData, and so is a report saved without a name.
    context.logFile.reset();
    {
        std::lock_guard lock(machine.mutex);
        std::erase_if(machine.files.nodes, [](const auto& n) { return n.first.rfind(L"c:\\programdata\\", 0) == 0; });
    }
    sim::setSimFolderSecurity(machine, L"C:\\ProgramData\\Corvalen", false, false);
    Win32Error error = 1;
    const std::wstring path = DefaultSupportReportPath(context, error);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(path.rfind(L"C:\\ProgramData\\PosPrinterSetup\\support-report-", 0), 0u) << wideToUtf8(path);
    EXPECT_TRUE(sim::simTreeBelow(machine, L"C:\\ProgramData\\Corvalen").empty());
}

}  // namespace
}  // namespace pos::test

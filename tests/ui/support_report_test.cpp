// The support report read back with the program's own zip reader: every
// member there, the log file byte for byte, the machine's lists in it.
#include "ui/wizard_fixture.h"

#include "app/support_report.h"
#include "base/text.h"
#include "engine/log_file.h"
#include "formats/archive/zip_archive.h"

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
        return machine.platform().fileSystem.readFile(path).value;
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
    FileSystem& files = machine.platform().fileSystem;
    const std::wstring path = L"C:\\Support\\new folder\\report.zip";
    // A leftover of an earlier attempt is replaced, not written through.
    ASSERT_EQ(SaveSupportReport(context, path), 0u);
    ASSERT_EQ(files.writeFile(path + L".tmp", std::vector<std::uint8_t>{1, 2, 3}), 0u);
    ASSERT_EQ(SaveSupportReport(context, path), 0u);
    EXPECT_FALSE(files.attributes(path + L".tmp").ok());
    EXPECT_TRUE(tk::ZipArchive::open(fileBytes(path)).has_value());

    // A failed write leaves the good report where it was.
    const std::vector<std::uint8_t> good = fileBytes(path);
    machine.faults.add(sim::FaultRule{L"MoveFileExW", L"", 5, -1, 0});
    EXPECT_EQ(SaveSupportReport(context, path), 5u);
    EXPECT_EQ(fileBytes(path), good);
    EXPECT_FALSE(files.attributes(path + L".tmp").ok());

    for (const wchar_t* bad : {L"report.zip", L"C:\\a\\..\\report.zip", L"\\\\?\\C:\\report.zip", L""})
        EXPECT_EQ(SaveSupportReport(context, bad), 87u) << wideToUtf8(bad);
}

}  // namespace
}  // namespace pos::test

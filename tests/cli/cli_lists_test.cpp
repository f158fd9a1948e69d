// /list-ports, /list-models, /list-usb and /? print for scripts and people.
#include <gmock/gmock.h>

#include "cli_test_support.h"
#include "app/support_report.h"
#include "cli/exit_codes.h"
#include "formats/archive/zip_archive.h"

namespace pos::test {
namespace {

using ::testing::HasSubstr;
namespace code = cli::exitcode;

class CliListTest : public CliTest {
protected:
    void loadShopCounter() {
        std::wstring error;
        ASSERT_TRUE(
            sim::loadScenarioFile(machine, std::string(POS_SKIN_DIR) + "/../scenarios/usb-shop-counter.xml", error));
    }
};

TEST_F(CliListTest, PortsAndModelsOneTabSeparatedRecordALine) {
    loadShopCounter();
    EXPECT_EQ(run(L"/list-ports"), code::kSuccess);
    const std::wstring ports = console();
    // The ports the wizard offers: a USB port with its printer attached.
    EXPECT_THAT(ports, HasSubstr(L"USB001\tusb\tVirtual printer port for USB\tUSB Monitor\tPOS-80 Receipt\r\n"));
    EXPECT_THAT(ports, HasSubstr(L"\r\nCOM1:\tserial\t"));
    EXPECT_THAT(ports, HasSubstr(L"\r\nIP_192.168.1.50\tnetwork\t"));
    EXPECT_THAT(ports, ::testing::Not(HasSubstr(L"USB004")));
    machine.session.console.clear();

    EXPECT_EQ(run(L"/list-models"), code::kSuccess);
    const std::wstring models = console();
    EXPECT_THAT(models, HasSubstr(L"6\tPOS Printers\t58mm Series printer\tRX-POS58\r\n"));
    EXPECT_THAT(models, HasSubstr(L"7\tPOS Printers\t80mm Series printer\tRX-POS80\r\n"));
    std::size_t lines = 0;
    for (const wchar_t ch : models) lines += ch == L'\n' ? 1 : 0;
    EXPECT_EQ(lines, context.catalog.models.size());
}

TEST_F(CliListTest, ListsGoToTheLogFileToo) {
    loadShopCounter();
    EXPECT_EQ(run(L"/list-ports /log C:\\Deploy\\ports.log"), code::kSuccess);
    EXPECT_THAT(logText(L"C:\\Deploy\\ports.log"), HasSubstr(" INFO  USB001\tusb\t"));
}

TEST_F(CliListTest, UsbPrintersWithTheirIds) {
    loadShopCounter();
    EXPECT_EQ(run(L"/list-usb"), code::kSuccess);
    EXPECT_THAT(console(), HasSubstr(L"\t0x0485\t0x0055\t"));
}

TEST_F(CliListTest, ReportWritesTheSupportZipWithTheLogFile) {
    loadShopCounter();
    EXPECT_EQ(run(L"/list-ports /log C:\\ProgramData\\Corvalen\\PosPrinterSetup\\install.log"), code::kSuccess);
    EXPECT_EQ(run(L"/report \"C:\\Support cases\\shop 12.zip\" /quiet"), code::kSuccess);
    EXPECT_THAT(console(), HasSubstr(L"C:\\Support cases\\shop 12.zip"));
    auto bytes = machine.platform().fileSystem.readFile(L"C:\\Support cases\\shop 12.zip");
    ASSERT_TRUE(bytes.ok());
    auto zip = tk::ZipArchive::open(std::move(bytes.value));
    ASSERT_TRUE(zip.has_value());
    std::vector<std::uint8_t> log;
    ASSERT_EQ(zip->extract("install.log", log), tk::ZipError::None);
    EXPECT_THAT(std::string(log.begin(), log.end()), HasSubstr(" INFO  USB001\tusb\t"));
    EXPECT_EQ(zip->entries().size(), std::size(kReportMembers));

    EXPECT_EQ(run(L"/report relative.zip"), code::kBadArguments);
    EXPECT_THAT(console(), HasSubstr(resources.getText(L"tip.reportfailed")));
}

TEST_F(CliListTest, UsageToTheConsoleOrAMessageBox) {
    EXPECT_EQ(run(L"/?"), code::kSuccess);
    EXPECT_THAT(console(), HasSubstr(L"/install /model N /port NAME"));
    EXPECT_THAT(console(), HasSubstr(L"1618 another installation running"));
    EXPECT_THAT(console(), HasSubstr(L"740 when a new port needs administrator rights"));
    EXPECT_THAT(console(), HasSubstr(L"C:\\ProgramData\\Corvalen\\PosPrinterSetup\\install.log"));
    machine.session.hasConsole = false;
    EXPECT_EQ(run(L"-HELP"), code::kSuccess);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_THAT(boxes.shown()[0].text, HasSubstr(L"/remove /model N"));
}

}  // namespace
}  // namespace pos::test

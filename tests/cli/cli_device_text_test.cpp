// Text that devices chose reaches the console, the log and the support
// report only as far as a person can read it: a USB printer and a network
// printer whose names carry terminal escape sequences and bidi controls.
#include <gmock/gmock.h>

#include "cli_test_support.h"
#include "app/support_report.h"
#include "base/device_text.h"
#include "cli/exit_codes.h"
#include "devices/usb_scenario.h"
#include "formats/archive/zip_archive.h"

namespace pos::test {
namespace {

using ::testing::HasSubstr;
namespace code = cli::exitcode;

// The first character no person can read, other than the tabs and line
// ends that separate records; nothing when there is none.
std::string firstControl(std::wstring_view text) {
    for (const wchar_t c : text)
        if (c != L'\t' && c != L'\r' && c != L'\n' && isDeviceTextControl(static_cast<char32_t>(c)))
            return "U+" + std::to_string(static_cast<unsigned>(c));
    return {};
}

class CliDeviceTextTest : public CliTest {};

TEST_F(CliDeviceTextTest, AUsbPrintersEscapesAndBidiControlsReachNoListLogOrReport) {
    load(std::string(R"(<machine>
  <spoolerports>
    <port name="USB001" monitor="USB Monitor" description="Virtual printer port for USB"/>
  </spoolerports>
  <devices><controller>
    <printer port="1" vid="0485" pid="0055" manufacturer="m" product="p" serial="s" child="USB001">)") +
         testing::kHostileUsbStrings + "</printer></controller></devices></machine>");

    EXPECT_EQ(run(L"/list-usb /log " + std::wstring(kDefaultLog)), code::kSuccess);
    EXPECT_EQ(run(L"/list-ports"), code::kSuccess);
    const std::wstring shown = console();
    EXPECT_THAT(shown, HasSubstr(L"USB001\t0x0485\t0x0055\tAcme]0;pwned Ltd\tRX[31mPOS08x\tA1  USB002 2J\r\n"));
    EXPECT_THAT(shown, HasSubstr(L"USB001\tusb\tVirtual printer port for USB\tUSB Monitor\tRX[31mPOS08x\r\n"));
    EXPECT_EQ(firstControl(shown), "");
    const std::wstring log = utf8ToWide(logText());
    EXPECT_THAT(log, HasSubstr(L"\tRX[31mPOS08x\t"));
    EXPECT_EQ(firstControl(log), "");

    EXPECT_EQ(run(L"/report C:\\Support\\shop.zip /quiet"), code::kSuccess);
    auto bytes = machine.platform().fileSystem.readFile(L"C:\\Support\\shop.zip");
    ASSERT_TRUE(bytes.ok());
    auto zip = tk::ZipArchive::open(std::move(bytes.value));
    ASSERT_TRUE(zip.has_value());
    for (const char* member : {"usb.txt", "ports.txt", "install.log"}) {
        SCOPED_TRACE(member);
        std::vector<std::uint8_t> content;
        ASSERT_EQ(zip->extract(member, content), tk::ZipError::None);
        const std::wstring text = utf8ToWide(std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
        EXPECT_THAT(text, HasSubstr(L"RX[31mPOS08x"));
        EXPECT_EQ(firstControl(text), "");
    }
}

TEST_F(CliDeviceTextTest, ANetworkPrintersEscapesAndBidiControlsReachNoList) {
    // Its SNMP name: "RX", ESC "[31m", "POS", U+202E, "08", U+2066 (UTF-8), BEL.
    load(R"xml(<machine>
  <ports>
    <adapter address="192.168.77.20" prefix="24"/>
    <netprinter address="192.168.77.31" status="ready"
                namehex="52 58 1B 5B 33 31 6D 50 4F 53 E2 80 AE 30 38 E2 81 A6 07"/>
  </ports>
</machine>)xml");
    EXPECT_EQ(run(L"/list-network /timeout 300"), code::kSuccess);
    EXPECT_EQ(console(), L"192.168.77.31\t9100\tready\tRX[31mPOS???08???\r\n");
}

}  // namespace
}  // namespace pos::test

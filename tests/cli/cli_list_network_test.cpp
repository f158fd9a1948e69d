// /list-network: the search of the simulated machine's own LAN (its
// adapters and printers come from the scenario; nothing leaves the
// machine), a typed loopback range with a printer the test starts, and the
// ranges that are refused.
#include <gmock/gmock.h>

#include "cli_test_support.h"
#include "cli/exit_codes.h"
#include "discovery/fake_network_printers.h"

namespace pos::test {
namespace {

using ::testing::HasSubstr;
namespace code = cli::exitcode;

// A counter PC on 192.168.77.0/24 with a receipt printer that gives its
// name over SNMP and a label printer behind a print server's second port.
constexpr const char* kLanShop = R"xml(<machine>
  <os architecture="x64" version="10.0" build="19045" uilanguage="1033"/>
  <ports>
    <adapter address="192.168.77.20" prefix="24"/>
    <adapter address="10.8.0.2" prefix="24" up="false"/>
    <netprinter address="192.168.77.31" name="RX-POS80 Ethernet" status="ready"/>
    <netprinter address="192.168.77.45" tcpport="9101" status="cover-open"/>
  </ports>
</machine>)xml";

class CliListNetworkTest : public CliTest {};

TEST_F(CliListNetworkTest, WithoutARangeTheAdaptersSubnetsAreSearchedAndEachPrinterPrintedOnce) {
    load(kLanShop);
    EXPECT_EQ(run(L"/list-network /timeout 300"), code::kSuccess);
    const std::wstring out = console();
    EXPECT_THAT(out, HasSubstr(L"192.168.77.31\t9100\tready\tRX-POS80 Ethernet\r\n"));
    EXPECT_THAT(out, HasSubstr(L"192.168.77.45\t9101\tcover-open\t\r\n"));
    std::size_t lines = 0;
    for (wchar_t c : out) lines += c == L'\n';
    EXPECT_EQ(lines, 2u) << wideToUtf8(out);
}

TEST_F(CliListNetworkTest, OnlyEthernetAndWiFiNetworksAreSearchedUnlessASubnetNamesAnother) {
    // The shop's LAN on Wi-Fi, and a printer behind each link that leads
    // elsewhere: a VPN, a mobile connection, a dial-up line.
    load(R"xml(<machine>
  <ports>
    <adapter address="192.168.77.20" prefix="24" type="wifi"/>
    <adapter address="10.8.0.2" prefix="24" type="tunnel"/>
    <adapter address="100.64.9.2" prefix="24" type="mobile"/>
    <adapter address="10.64.1.2" prefix="24" type="ppp"/>
    <netprinter address="192.168.77.31" status="ready"/>
    <netprinter address="10.8.0.31" status="ready"/>
    <netprinter address="100.64.9.31" status="ready"/>
    <netprinter address="10.64.1.31" status="ready"/>
  </ports>
</machine>)xml");
    EXPECT_EQ(run(L"/list-network /timeout 300"), code::kSuccess);
    EXPECT_EQ(console(), L"192.168.77.31\t9100\tready\t\r\n");
    machine.session.console.clear();
    EXPECT_EQ(run(L"/list-network /subnet 10.8.0.0/24 /timeout 300"), code::kSuccess);
    EXPECT_EQ(console(), L"10.8.0.31\t9100\tready\t\r\n");
}

TEST_F(CliListNetworkTest, TheUsageGivesTheLimitsThatKeepTheSearchShort) {
    EXPECT_EQ(run(L"/?"), code::kSuccess);
    EXPECT_THAT(console(), HasSubstr(L"/timeout: each connect and answer, 1 to 5000 ms (default 500). The whole search "
                                     L"ends after 120 seconds"));
}

TEST_F(CliListNetworkTest, ATypedLoopbackRangeFindsTheListenerThere) {
    load(kShopPc);
    FakeNetworkPrinter printer(machine.platform().sockets, loopback(0, 21, 3), 9100, PeerBehaviour::Answers,
                               {0x12, 0x12, 0x12, 0x7E});
    ASSERT_TRUE(printer.listening());
    EXPECT_EQ(run(L"/list-network /subnet 127.0.21.0/28 /timeout 200"), code::kSuccess);
    EXPECT_EQ(console(), L"127.0.21.3\t9100\tpaper-end\t\r\n");
}

TEST_F(CliListNetworkTest, AnEmptySearchStillSucceedsAndBadRangesAreRefused) {
    load(kShopPc);
    EXPECT_EQ(run(L"/list-network /subnet 127.0.22.0/30 /timeout 100"), code::kSuccess);
    EXPECT_EQ(console(), L"");
    for (const wchar_t* bad : {L"/list-network /subnet 10.0.0.0/21", L"/list-network /subnet printer",
                               L"/list-network /timeout 0", L"/list-network /timeout 5001", L"/list-network /model 6"}) {
        SCOPED_TRACE(wideToUtf8(bad));
        EXPECT_EQ(run(bad), code::kBadArguments);
    }
    EXPECT_THAT(console(), HasSubstr(L"Not a valid range (A.B.C.D/N with N from 22 to 32, at most 1,024 addresses): "
                                     L"10.0.0.0/21"));
    EXPECT_THAT(console(), HasSubstr(L"Not a valid wait (1 to 5000 ms): 5001"));
}

}  // namespace
}  // namespace pos::test

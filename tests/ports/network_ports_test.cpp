// Standard TCP/IP ports through the simulated TCP/IP monitor.
#include <gtest/gtest.h>

#include "devices/usb_scenario.h"
#include "ports/network_ports.h"
#include "ports/port_inventory.h"

namespace pos {
namespace {

using testing::machineFrom;

TEST(NetworkPortsTest, AddPortHandsTheMonitorARawPortRecord) {
    // machineFrom builds a machine from scenario XML; an empty <spoolerports/> starts with no
    // ports.
    auto m = machineFrom("<spoolerports/>");
    SpoolerPorts& ports = m->platform().spoolerPorts;
    ASSERT_TRUE(AddNetworkPort(ports, L"IP_192.168.1.100", L"192.168.1.100", 9100));
    PortData1 expected;
    expected.portName = L"IP_192.168.1.100";
    expected.hostAddress = L"192.168.1.100";
    expected.ipAddress = L"192.168.1.100";
    expected.portNumber = 9100;
    EXPECT_EQ(m->spoolerPorts.tcpRecords.at(L"IP_192.168.1.100"), expected);  // version 1, raw, 964, SNMP off
    EXPECT_TRUE(PortExists(ports, L"IP_192.168.1.100"));

    std::wstring address;
    std::uint32_t port = 0;
    // The configuration reads back what AddNetworkPort stored.
    ASSERT_TRUE(ReadNetworkPortConfig(ports, L"IP_192.168.1.100", address, port));
    EXPECT_EQ(address, L"192.168.1.100");
    EXPECT_EQ(port, 9100u);

    ASSERT_TRUE(AddNetworkPort(ports, L"IP_zero", L"10.0.0.1", 0));  // a port text that was no number
    // Port 0 is stored as given, not refused.
    EXPECT_EQ(m->spoolerPorts.tcpRecords.at(L"IP_zero").portNumber, 0u);
    EXPECT_FALSE(AddNetworkPort(ports, L"IP_zero", L"10.0.0.2", 9100));  // the monitor refuses a taken name
}

TEST(NetworkPortsTest, TextsThatDoNotFitTheRecordAreRefusedNotCut) {
    auto m = machineFrom("<spoolerports/>");
    SpoolerPorts& ports = m->platform().spoolerPorts;
    const std::wstring name63(63, L'N');
    // A 63-character name and a 15-character dotted address fit; one more character in either is
    // refused.
    EXPECT_TRUE(AddNetworkPort(ports, name63, L"255.255.255.255", 9100));
    EXPECT_FALSE(AddNetworkPort(ports, name63 + L"X", L"10.0.0.1", 9100));
    EXPECT_FALSE(AddNetworkPort(ports, L"IP_host", L"printer.shop.lan", 9100));  // 16 characters
    // Only the first port was added: a text that does not fit is refused whole rather than
    // shortened.
    EXPECT_EQ(m->spoolerPorts.ports.size(), 1u);
}

TEST(NetworkPortsTest, MonitorFailuresAreFalse) {
    auto m = machineFrom(R"(<faults><fail op="OpenPrinterW" error="5" times="1"/>
                                     <fail op="XcvDataW" subject="AddPort" error="87" times="1"/></faults>)");
    SpoolerPorts& ports = m->platform().spoolerPorts;
    // Each fault fires once. The first add fails on opening the monitor and the second in the
    // AddPort request, while the third gets through; the name is still free after the failures.
    EXPECT_FALSE(AddNetworkPort(ports, L"IP_1", L"10.0.0.1", 9100));
    EXPECT_FALSE(AddNetworkPort(ports, L"IP_1", L"10.0.0.1", 9100));
    EXPECT_TRUE(AddNetworkPort(ports, L"IP_1", L"10.0.0.1", 9100));
}

TEST(NetworkPortsTest, ConfigurationOfANonTcpPortIsNotRead) {
    auto m = machineFrom(R"(<spoolerports><port name="COM1:"/><port name="IP_x" address="10.1.1.1"/></spoolerports>
        <faults><fail op="XcvDataW" subject="GetConfigInfo" times="1" skip="2"/></faults>)");
    SpoolerPorts& ports = m->platform().spoolerPorts;
    std::wstring address = L"untouched";
    std::uint32_t port = 7;
    // COM1: is not a TCP port and NOPORT does not exist, so both reads fail.
    EXPECT_FALSE(ReadNetworkPortConfig(ports, L"COM1:", address, port));
    EXPECT_FALSE(ReadNetworkPortConfig(ports, L"NOPORT", address, port));
    // The fault's skip lets the earlier GetConfigInfo requests through, so it lands on the second
    // read of IP_x.
    EXPECT_TRUE(ReadNetworkPortConfig(ports, L"IP_x", address, port));
    address = L"untouched";
    port = 7;
    EXPECT_FALSE(ReadNetworkPortConfig(ports, L"IP_x", address, port));  // the monitor fails once
    // A failed read leaves both outputs as they were.
    EXPECT_EQ(address, L"untouched");
    EXPECT_EQ(port, 7u);
}

TEST(NetworkPortsTest, ConfigurePortReturnsTheDialogsResult) {
    auto m = machineFrom(R"(<spoolerports><port name="COM1:" configure="1223"/><port name="LPT1:"/>
        <port name="COM2:"/></spoolerports><faults><fail op="ConfigurePortW" subject="COM2:" error="5"/></faults>)");
    SpoolerPorts& ports = m->platform().spoolerPorts;
    // 1223 comes from the port's configure attribute, 0 is the default and 5 is the injected
    // error. 1796, the Win32 unknown-port code, comes back for a port the spooler does not have.
    EXPECT_EQ(ConfigurePort(ports, nullptr, L"COM1:"), 1223u);
    EXPECT_EQ(ConfigurePort(ports, nullptr, L"LPT1:"), 0u);
    EXPECT_EQ(ConfigurePort(ports, nullptr, L"COM2:"), 5u);
    EXPECT_EQ(ConfigurePort(ports, nullptr, L"COM9:"), 1796u);
    // Every attempt is recorded in call order, the failed and unknown ones included.
    EXPECT_EQ(m->spoolerPorts.configuredPorts, (std::vector<std::wstring>{L"COM1:", L"LPT1:", L"COM2:", L"COM9:"}));
}

}  // namespace
}  // namespace pos

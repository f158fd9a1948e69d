// The port list the wizard offers, and whether a port exists.
#include <gtest/gtest.h>

#include "devices/usb_scenario.h"
#include "ports/port_inventory.h"

namespace pos {
namespace {

using testing::machineFrom;

// Returns the list ListPorts builds from the simulated spooler ports, device setup and registry,
// which is the list the wizard offers.
std::vector<PortEntry> listed(sim::SimMachine& m) {
    std::vector<PortEntry> list(2);  // stale entries are destroyed
    ListPorts(m.platform().spoolerPorts, {m.platform().deviceSetup, m.platform().registry}, list);
    return list;
}

// Of five spooler ports only LPT1: and COM1: are kept, in spooler order. FILE:, PORTPROMPT: and
// SHRFAX: are left out.
TEST(PortInventoryTest, LocalSpoolerKeepsParallelAndSerialOnly) {
    auto m = machineFrom(R"(<spoolerports>
      <port name="LPT1:"/><port name="COM1:"/><port name="FILE:"/><port name="PORTPROMPT:"/><port name="SHRFAX:"/>
    </spoolerports>)");
    const auto list = listed(*m);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, L"LPT1:");
    EXPECT_EQ(list[0].kind, PortKind::Parallel);
    // A local port's address is its own name.
    EXPECT_EQ(list[0].address, L"LPT1:");
    // The TCP port reads 9100 even for a parallel port whose XML gives none.
    EXPECT_EQ(list[0].tcpPort, 9100u);
    // The monitor is "Local Port" although the XML names no monitor.
    EXPECT_EQ(list[0].monitor, L"Local Port");
    EXPECT_EQ(list[1].name, L"COM1:");
    EXPECT_EQ(list[1].kind, PortKind::Serial);
}

TEST(PortInventoryTest, UsbPortsAreListedOnlyWithTheirPrinterAttached) {
    const char* ports = R"(<spoolerports><port name="USB001" monitor="USB Monitor" description="Virtual printer port for USB"/>
        <port name="usb001" description="Virtual printer port for USB"/></spoolerports>)";
    auto empty = machineFrom(ports);
    // Without an attached printer whose child is USB001, the USB port is not listed at all.
    EXPECT_TRUE(listed(*empty).empty());

    // The printer record's child attribute ties it to USB001, and its vid, pid, serial and product
    // fill the entry.
    auto m = machineFrom(std::string(ports) + R"(<devices><controller>
        <printer port="1" vid="0485" pid="0055" product="POS-80" serial="A1" child="USB001"/></controller></devices>)");
    const auto list = listed(*m);
    ASSERT_EQ(list.size(), 1u);  // lower-case usb001 is no USB port and has no TCP/IP description
    EXPECT_EQ(list[0].kind, PortKind::Usb);
    EXPECT_EQ(list[0].name, L"USB001");
    // The address is the device interface path built from the VID, the PID and the serial number
    // A1.
    EXPECT_EQ(list[0].address, L"\\\\?\\USB#VID_0485&PID_0055#A1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}");
    EXPECT_EQ(list[0].deviceName, L"POS-80");
    // The hex text 0485 from the record becomes the number 0x0485.
    EXPECT_EQ(list[0].vendorId, 0x0485);
    EXPECT_EQ(list[0].productId, 0x0055);
    EXPECT_EQ(list[0].tcpPort, 9100u);
}

// Both attached printers name USB002 as their child. The entry carries the second record's product
// and vendor ID (Second, 2).
TEST(PortInventoryTest, TheLaterOfTwoRecordsForOnePortWins) {
    auto m = machineFrom(R"(<spoolerports><port name="USB002"/></spoolerports>
      <devices><controller>
        <printer port="1" vid="0001" pid="0001" product="First" child="USB002"/>
        <printer port="3" vid="0002" pid="0002" product="Second" child="USB002"/>
      </controller></devices>)");
    const auto list = listed(*m);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].deviceName, L"Second");
    EXPECT_EQ(list[0].vendorId, 2);
}

TEST(PortInventoryTest, NetworkPortsGoByTheirDescription) {
    auto m = machineFrom(R"(<spoolerports>
      <port name="IP_10.0.0.5" address="10.0.0.5" tcpport="9101"/>
      <port name="IP_10.0.0.6" monitor="Standard TCP/IP Port" description="Standard TCP/IP Port"/>
      <port name="IP_10.0.0.7" monitor="Standard TCP/IP Port" description="Network port"/>
      <port name="usb001" monitor="Standard TCP/IP Port" description="My TCP/IP printer"/>
      <port name="WSD-1" monitor="WSD Port" description="tcp/ip lower case"/>
      <port name="COM5" description="Standard Serial over Bluetooth link"/>
    </spoolerports>)");
    const auto list = listed(*m);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].kind, PortKind::Network);
    EXPECT_EQ(list[0].address, L"10.0.0.5");
    EXPECT_EQ(list[0].tcpPort, 9101u);
    // Configuration that can't be read: the name and 9100.
    EXPECT_EQ(list[1].kind, PortKind::Network);
    EXPECT_EQ(list[1].address, L"IP_10.0.0.6");
    EXPECT_EQ(list[1].tcpPort, 9100u);
    EXPECT_EQ(list[2].name, L"usb001");
    // usb001 has no USB prefix, so its "TCP/IP" description makes it a network port.
    EXPECT_EQ(list[2].kind, PortKind::Network);
    // A Bluetooth printer's serial port is a serial port.
    EXPECT_EQ(list[3].name, L"COM5");
    EXPECT_EQ(list[3].kind, PortKind::Serial);
}

// EnumPortsW fails with 1722. The list is then empty, and PortExists reports false even for COM1:,
// which the XML defines.
TEST(PortInventoryTest, FailedEnumerationGivesAnEmptyList) {
    auto m = machineFrom(R"(<spoolerports><port name="COM1:"/></spoolerports>
      <faults><fail op="EnumPortsW" error="1722"/></faults>)");
    EXPECT_TRUE(listed(*m).empty());
    EXPECT_FALSE(PortExists(m->platform().spoolerPorts, L"COM1:"));
}

// Only the exact whole name counts. com1: differs in case, COM1 lacks the colon, and IP_10 merely
// starts with the existing IP_1.
TEST(PortInventoryTest, PortExistsComparesWholeNamesCaseSensitively) {
    auto m = machineFrom(R"(<spoolerports><port name="COM1:"/><port name="IP_1"/></spoolerports>)");
    EXPECT_TRUE(PortExists(m->platform().spoolerPorts, L"COM1:"));
    EXPECT_TRUE(PortExists(m->platform().spoolerPorts, L"IP_1"));
    EXPECT_FALSE(PortExists(m->platform().spoolerPorts, L"com1:"));
    EXPECT_FALSE(PortExists(m->platform().spoolerPorts, L"COM1"));
    EXPECT_FALSE(PortExists(m->platform().spoolerPorts, L"IP_10"));
}

}  // namespace
}  // namespace pos

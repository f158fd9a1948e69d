// Attached USB printers with their ports, the registry port lookup and the
// Bluetooth serial port lookup.
#include <gtest/gtest.h>

#include "devices/usb_scenario.h"
#include "ports/bluetooth_serial_port.h"
#include "devices/usb_port_name.h"
#include "ports/usb_port_mapping.h"

namespace pos {
namespace {

using testing::machineFrom;

// Returns the records ListAttachedUsbPrinters produces from the simulated device setup and
// registry.
std::vector<UsbPrinterRecord> attached(sim::SimMachine& m) {
    std::vector<UsbPrinterRecord> records{UsbPrinterRecord{}};  // stale content is cleared
    ListAttachedUsbPrinters({m.platform().deviceSetup, m.platform().registry}, records);
    return records;
}

// The controller walk finds a printer, so only that record comes back. The node, which the
// fallback would list, is absent.
TEST(UsbPortMappingTest, WalkResultsWinAndTheFallbackDoesNotRun) {
    auto m = machineFrom(R"(<devices>
      <controller><printer port="1" product="Walked" child="USB001"/></controller>
      <node instance="USB\VID_0483&amp;PID_5720\A5B6C7" portnumber="2"/>
    </devices>)");
    const auto records = attached(*m);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].product, L"Walked");
}

// The controller holds only a mouse, so the walk yields no printer and the fallback lists the
// printer interface nodes instead.
TEST(UsbPortMappingTest, FallbackListsEveryPrinterInterfaceWithItsRegistryPort) {
    auto m = machineFrom(R"(<devices>
      <controller><device port="1" interfaces="3" product="Mouse"/></controller>
      <node instance="USB\VID_0483&amp;PID_5720\A5B6C7" portnumber="2"/>
      <node instance="USB\VID_0485&amp;PID_0055\7&amp;1234&amp;0&amp;1"/>
      <node instance="USB\VID_0485&amp;PID_0056\X" description=""/>
      <node instance="LONELY" portnumber="100"/>
    </devices>)");
    const auto records = attached(*m);
    ASSERT_EQ(records.size(), 3u);  // the one without a description is skipped
    // vidPidText joins the VID and PID parts of the instance ID with a space.
    EXPECT_EQ(records[0].vidPidText, L"VID_0483 PID_5720");
    // Port number 2 from the registry becomes USB002.
    EXPECT_EQ(records[0].portName, L"USB002");
    EXPECT_EQ(records[0].devicePath, L"\\\\?\\USB#VID_0483&PID_5720#A5B6C7#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}");
    // The fallback leaves the product empty and the vendor ID at 0, even though the instance ID
    // shows a VID.
    EXPECT_TRUE(records[0].product.empty());
    EXPECT_EQ(records[0].vendorId, 0);
    EXPECT_EQ(records[1].vidPidText, L"VID_0485 PID_0055");
    EXPECT_EQ(records[1].portName, L"");  // no "Port Number"
    // An instance ID without the VID and PID shape keeps its whole text.
    EXPECT_EQ(records[2].vidPidText, L"LONELY");
    // Port number 100 becomes USB100.
    EXPECT_EQ(records[2].portName, L"USB100");
}

// skip="1" lets the first detail read succeed and fails the second. The fallback stops there and
// keeps only the record already read.
TEST(UsbPortMappingTest, FallbackEndsAtAnUnreadableInterfaceDetail) {
    auto m = machineFrom(R"(<devices>
      <node instance="USB\VID_0001&amp;PID_0001\A" portnumber="1"/>
      <node instance="USB\VID_0002&amp;PID_0002\B" portnumber="2"/>
    </devices>
    <faults><fail op="SetupDiGetDeviceInterfaceDetailW" skip="1"/></faults>)");
    const auto records = attached(*m);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].portName, L"USB001");
}

// The lookup reads "Port Number" under the Device Parameters key built from the given ID (USB#X)
// under DeviceClasses.
TEST(UsbPortMappingTest, LookupFormatsThePortNumber) {
    sim::SimMachine m;
    const std::wstring key = L"HKLM\\SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\"
                             L"{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\\##?#USB#X#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}"
                             L"\\#\\Device Parameters";
    // Numbers are zero-padded to three digits: 1 becomes USB001 and 12 becomes USB012. 1001 keeps
    // all four digits as USB1001.
    for (const auto& [number, expected] : {std::pair{1u, L"USB001"}, {7u, L"USB007"}, {12u, L"USB012"},
                                           {100u, L"USB100"}, {1001u, L"USB1001"}}) {
        m.setRegistryDword(key, 0, L"Port Number", number);
        std::wstring name = L"untouched";
        ASSERT_TRUE(LookupUsbPortName(m.platform().registry, L"USB#X", name));
        EXPECT_EQ(name, expected);
    }
    // A port number of 0 counts as not found.
    m.setRegistryDword(key, 0, L"Port Number", 0);
    std::wstring name = L"untouched";
    EXPECT_FALSE(LookupUsbPortName(m.platform().registry, L"USB#X", name));
    EXPECT_FALSE(LookupUsbPortName(m.platform().registry, L"USB#Y", name));
    // With an ID of 1000 characters the lookup fails.
    EXPECT_FALSE(LookupUsbPortName(m.platform().registry, std::wstring(1000, L'A'), name));  // the key would not fit
    // None of the three failures touched the out-parameter.
    EXPECT_EQ(name, L"untouched");
}

// The address is matched within the COM port instance IDs without regard to case, so lower-case
// 001122aabbcc finds the upper-case ID and returns COM5.
TEST(BluetoothSerialPortTest, FindsThePortByTheAddressInTheInstanceId) {
    auto m = machineFrom(R"(<devices>
      <comport instance="ACPI\PNP0501\1" portname="COM1"/>
      <comport instance="BTHENUM\{00001101-0000-1000-8000-00805F9B34FB}_LOCALMFG&amp;0000\7&amp;1A2B&amp;0&amp;000000000000_00000000" portname="COM4"/>
      <comport instance="BTHENUM\{00001101-0000-1000-8000-00805F9B34FB}_LOCALMFG&amp;0002\7&amp;1A2B&amp;0&amp;001122AABBCC_C00000000" portname="COM5"/>
      <comport instance="BTHENUM\{00001101-0000-1000-8000-00805F9B34FB}_LOCALMFG&amp;0002\7&amp;1A2B&amp;0&amp;DDEEFF001122_C00000000"/>
    </devices>)");
    std::wstring port;
    ASSERT_TRUE(FindBluetoothSerialPort(m->platform().deviceSetup, L"001122aabbcc", port));
    EXPECT_EQ(port, L"COM5");
    // Known device without its port name yet: not found, so the caller retries.
    port = L"untouched";
    EXPECT_FALSE(FindBluetoothSerialPort(m->platform().deviceSetup, L"DDEEFF001122", port));
    EXPECT_FALSE(FindBluetoothSerialPort(m->platform().deviceSetup, L"AABBCCDDEEFF", port));
    // Both misses leave the out-parameter as it was.
    EXPECT_EQ(port, L"untouched");
}

// The first call fails because building the COM port set fails once (times="1"). The second call
// sees both ports, and only COM6 has the address after an underscore.
TEST(BluetoothSerialPortTest, BuiltInPortsAndFailuresNeverMatch) {
    auto m = machineFrom(R"(<devices>
      <comport instance="ACPI\PNP0501\001122AABBCC" portname="COM1"/>
      <comport instance="X_001122AABBCC_Y" portname="COM6"/>
    </devices>
    <faults><fail op="SetupDiGetClassDevsW" subject="comport" times="1"/></faults>)");
    std::wstring port;
    EXPECT_FALSE(FindBluetoothSerialPort(m->platform().deviceSetup, L"001122AABBCC", port));  // the set can't be made
    ASSERT_TRUE(FindBluetoothSerialPort(m->platform().deviceSetup, L"001122AABBCC", port));
    EXPECT_EQ(port, L"COM6");  // not the one without "_"
}

}  // namespace
}  // namespace pos

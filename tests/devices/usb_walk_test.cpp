// The USB tree walk on simulated machines.
#include <gtest/gtest.h>

#include "devices/usb_scenario.h"
#include "devices/usb_walk.h"

namespace pos {
namespace {

using testing::machineFrom;

std::vector<UsbPrinterRecord> walk(sim::SimMachine& m) {
    std::vector<UsbPrinterRecord> records;
    WalkUsbPrinters({m.platform().deviceSetup, m.platform().registry}, records);
    return records;
}

TEST(UsbWalkTest, FindsPrintersInWalkOrderAcrossHubsAndControllers) {
    auto m = machineFrom(R"(<devices>
      <controller name="c1">
        <printer port="1" vid="0485" pid="0055" manufacturer="Acme" product="POS-80" serial="A1" child="USB003"/>
        <hub port="2" ports="4">
          <device port="1" vid="046d" pid="c31c" interfaces="3" product="Keyboard"/>
          <printer port="2" vid="0483" pid="5720" product="Label" serial="L9" node="0"/>
        </hub>
        <device port="3" vid="1234" pid="0001" interfaces="7,3" product="Combo"/>
        <printer port="4" vid="0485" pid="0056"/>
      </controller>
      <controller name="c2">
        <printer port="3" vid="0485" pid="0057" product="Receipt" langs="0409,0804">
          <string index="2" lang="0804" text="&#x5C0F;&#x7968;"/>
        </printer>
      </controller>
    </devices>)");
    const auto records = walk(*m);
    ASSERT_EQ(records.size(), 2u);

    // The print-class child names the port, whatever hub port it is on.
    const auto& first = records[0];
    EXPECT_EQ(first.vidPidText, L"VID:0x0485,PID:0x0055");
    EXPECT_EQ(first.portName, L"USB003");
    EXPECT_EQ(first.devicePath, L"\\\\?\\USB#VID_0485&PID_0055#A1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}");
    EXPECT_EQ(first.printerInterfacePath, L"\\\\?\\USB#VID_0485&PID_0055#A1#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}");
    EXPECT_EQ(first.manufacturer, L"Acme");
    EXPECT_EQ(first.product, L"POS-80");
    EXPECT_EQ(first.serialNumber, L"A1");
    EXPECT_EQ(first.vendorId, 0x0485);
    EXPECT_EQ(first.productId, 0x0055);

    // The printer behind the external hub has no device node, so no path to
    // open: its driver key is no path and it is passed over. So are the
    // composite device (last interface HID) and the printer without any
    // string descriptor. Of two languages the last one wins.
    const auto& second = records[1];
    EXPECT_EQ(second.vidPidText, L"VID:0x0485,PID:0x0057");
    EXPECT_EQ(second.portName, L"USB003");
    EXPECT_EQ(second.product, L"\u5C0F\u7968");
    for (const auto& r : records) EXPECT_EQ(r.devicePath.rfind(L"\\\\?\\", 0), 0u) << r.devicePath;
}

TEST(UsbWalkTest, CompositeDeviceCountsOnlyWhenItsLastInterfaceIsAPrinter) {
    auto m = machineFrom(R"(<devices><controller>
        <device port="1" vid="1111" pid="0001" interfaces="3,7" product="Printer last"/>
        <device port="2" vid="1111" pid="0002" interfaces="7,3" product="Printer first"/>
      </controller></devices>)");
    const auto records = walk(*m);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].product, L"Printer last");
}

// Where the port name comes from when no child names it.
struct PortEvidence {
    const char* what;
    const char* printer;
    const char* faults;
    const wchar_t* portName;
};

class UsbPortEvidenceTest : public ::testing::TestWithParam<PortEvidence> {};

TEST_P(UsbPortEvidenceTest, PortName) {
    auto m = machineFrom(std::string("<devices><controller name=\"c\" roothub=\"ROOT\">") + GetParam().printer +
                         "</controller></devices><faults>" + GetParam().faults + "</faults>");
    const auto records = walk(*m);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].portName, GetParam().portName);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsbPortEvidenceTest,
    ::testing::Values(
        PortEvidence{"no child keeps the hub port", R"(<printer port="2" product="P"/>)", "", L"USB002"},
        PortEvidence{"last child decides",
                     R"(<printer port="2" product="P"><child instance="X\Y\1&amp;USB005"/><child instance="X\Y\1&amp;USB007"/></printer>)",
                     "", L"USB007"},
        // The registry is the only evidence: a child without "&" and a
        // "Port Number" kept under the USB device's instance id.
        PortEvidence{"child without ampersand, registry",
                     R"(<printer port="2" product="P" serial="S1" portnumber="4"><child instance="USBPRINT\P\5"/></printer>)",
                     "", L"USB004"},
        PortEvidence{"no connector index, registry", R"(<printer port="2" product="P" portnumber="9"/>)",
                     R"(<fail op="IOCTL_USB_GET_PORT_CONNECTOR_PROPERTIES" subject="ROOT:2"/>)", L"USB009"},
        PortEvidence{"no evidence at all", R"(<printer port="2" product="P"/>)",
                     R"(<fail op="IOCTL_USB_GET_PORT_CONNECTOR_PROPERTIES" subject="ROOT:2"/>)", L""},
        PortEvidence{"port number 0 is no evidence",
                     R"(<printer port="2" product="P" portnumber="0"><child instance="USBPRINT\P\5"/></printer>)", "",
                     L""}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (auto& c : n) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(UsbWalkTest, ConnectionInformationFallsBackToTheOlderRequest) {
    const char* tree = R"(<devices><controller roothub="ROOT">
        <printer port="1" product="One"/><printer port="2" product="Two"/></controller></devices>)";
    auto m = machineFrom(std::string(tree) + R"(<faults>
        <fail op="IOCTL_USB_GET_NODE_CONNECTION_INFORMATION_EX"/>
        <fail op="IOCTL_USB_GET_NODE_CONNECTION_INFORMATION" subject="ROOT:1"/></faults>)");
    const auto records = walk(*m);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].product, L"Two");
}

TEST(UsbWalkTest, UnreadableControllersHubsAndPortsAreSkipped) {
    auto m = machineFrom(R"(<devices>
      <controller roothub="ROOT1"><printer port="1" product="A"/></controller>
      <controller roothub="ROOT2">
        <hub port="1" name="EXT"><printer port="1" product="B"/></hub>
        <printer port="2" product="C"/>
        <printer port="3" product="D"/>
      </controller>
    </devices>
    <faults>
      <fail op="IOCTL_USB_GET_ROOT_HUB_NAME" times="1"/>
      <fail op="CreateFileW" subject="\\.\EXT"/>
      <fail op="IOCTL_USB_GET_NODE_CONNECTION_DRIVERKEY_NAME" subject="ROOT2:3"/>
    </faults>)");
    const auto records = walk(*m);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].product, L"C");
}

TEST(UsbWalkTest, DevicesThatLieInTheirDescriptorsAreNotPrinters) {
    auto m = machineFrom(R"(<devices><controller>
      <printer port="1" product="total length beyond what came back">
        <raw descriptor="config" hex="09 02 40 00 01 01 00 80 32  09 04 00 00 01 07 01 02 00"/>
      </printer>
      <printer port="2" product="no language ids"><string index="0" lang="0" hex="05 03 09 04 00"/></printer>
      <printer port="3" product="interface runs past the end">
        <raw descriptor="config" hex="09 02 12 00 01 01 00 80 32  0C 04 00 00 01 07 01 02 00"/>
      </printer>
      <printer port="4" manufacturer="odd" product="ok">
        <string index="1" hex="05 03 41 00 42"/>
      </printer>
    </controller></devices>)");
    const auto records = walk(*m);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].product, L"ok");
    EXPECT_EQ(records[0].manufacturer, L"");  // the odd-length string is refused
}

TEST(UsbWalkTest, ARecordCarriesOnlyTheReadablePartOfTheDevicesStrings) {
    auto m = machineFrom(std::string(R"(<devices><controller>
      <printer port="1" manufacturer="m" product="p" serial="s" child="USB001">)") + testing::kHostileUsbStrings +
                         "</printer></controller></devices>");
    const auto records = walk(*m);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].manufacturer, L"Acme]0;pwned Ltd");
    EXPECT_EQ(records[0].product, L"RX[31mPOS08x");
    EXPECT_EQ(records[0].serialNumber, L"A1  USB002 2J");
}

TEST(UsbWalkTest, HubsThatNameEachOtherEndTheWalk) {
    auto m = machineFrom(R"(<devices><controller roothub="ROOT">
        <hub port="1" name="LOOP"><hub port="1" name="INNER"><printer port="2" product="deep"/></hub></hub>
      </controller></devices>)");
    // The inner hub answers with the outer hub's name.
    m->devices.hubs[static_cast<std::size_t>(m->devices.hubsByName[L"inner"])].name = L"LOOP";
    EXPECT_TRUE(walk(*m).empty());
}

}  // namespace
}  // namespace pos

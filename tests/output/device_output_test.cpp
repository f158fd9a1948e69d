// Raw output on the device roads (USB, parallel, serial) of a simulated
// machine: what is opened, which configuration a serial port gets, the wait
// limits in virtual time, and every way a write fails.
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "output/raw_output.h"
#include "platform/sim/scenario_file.h"
#include "platform/sim/sim_machine.h"

namespace pos {
namespace {

// The USB device path as the code opens it, written with escaped backslashes. The scenario names
// the same path with XML-escaped ampersands.
constexpr const wchar_t* kUsbPath = L"\\\\?\\usb#vid_0485&pid_0055#5&1a2b3c4d&0&1#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";

// A stalled device makes writes wait until the caller's limit runs out, accept="3" hands over only
// three bytes, and openerror makes the open fail. Only COM3 and COM10 have default serial records;
// COM5 and COM6 have none.
const char* kScenario = R"(<machine>
  <ports>
    <device path="\\?\usb#vid_0485&amp;pid_0055#5&amp;1a2b3c4d&amp;0&amp;1#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}"/>
    <device path="LPT1:"/>
    <device path="\\.\COM3"/>
    <device path="\\.\COM10"/>
    <device path="\\.\COM5"/>
    <device path="\\.\COM6" stall="true"/>
    <device path="\\?\usb#stalled" stall="true"/>
    <device path="\\?\usb#short" accept="3"/>
    <device path="\\?\usb#refuses" openerror="5"/>
    <commconfig name="COM3" baud="115200" bytesize="8" parity="0" stopbits="0" flags="0x1"/>
    <commconfig name="COM10" baud="9600" bytesize="7" parity="2" stopbits="1" flags="0x11"/>
  </ports>
</machine>)";

class DeviceOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::wstring error;
        ASSERT_TRUE(sim::loadScenario(machine, kScenario, ".", error)) << wideToUtf8(error);
    }

    // The network lookup only counts its calls and always fails. This lets device-road tests prove
    // that no network configuration was asked for.
    bool send(PortKind kind, const std::wstring& name, const std::wstring& address) {
        PortEntry port;
        port.kind = kind;
        port.name = name;
        port.address = address;
        PortOutput output{machine.platform().deviceIo, machine.platform().sockets,
                          [this](const std::wstring&, std::wstring&, std::uint32_t&) {
                              ++networkLookups;
                              return false;
                          }};
        return SendToPort(output, port, bytes);
    }
    // Assumes the path is in the scenario: find's result is dereferenced unchecked.
    const sim::SimRawDevice& device(const std::wstring& path) { return *machine.deviceIo.find(path); }

    sim::SimMachine machine;
    // The trailing zero byte must arrive too, so the payload is not treated as a string.
    std::vector<std::uint8_t> bytes{0x1B, 0x40, 'h', 'i', 0x00};
    int networkLookups = 0;
};

TEST_F(DeviceOutputTest, UsbAndParallelPortsAreOpenedUnderTheirAddressWithAOneSecondLimit) {
    EXPECT_TRUE(send(PortKind::Usb, L"USB001", kUsbPath));
    EXPECT_TRUE(send(PortKind::Parallel, L"LPT1:", L"LPT1:"));
    // The address is opened, not the port name; for example, USB001 opens kUsbPath.
    EXPECT_EQ(machine.deviceIo.openedPaths, (std::vector<std::wstring>{kUsbPath, L"LPT1:"}));
    EXPECT_EQ(device(kUsbPath).received, bytes);
    EXPECT_EQ(device(L"LPT1:").received, bytes);
    EXPECT_EQ(machine.deviceIo.waitLimits, (std::vector<std::uint32_t>{1000, 1000}));
    // Neither road touches a serial configuration.
    EXPECT_TRUE(machine.deviceIo.configQueries.empty());
    EXPECT_FALSE(device(L"LPT1:").appliedConfig);
}

TEST_F(DeviceOutputTest, SerialPortsGetTheirDefaultConfigurationAndAThreeSecondLimit) {
    struct Case {
        std::wstring address, path, configName;
        std::uint32_t baud;
    };
    // "COM3:" loses its colon and gains the "\\.\" prefix for opening, and its configuration is
    // queried by the bare name "COM3". "COM10" without a colon ends up in the same forms.
    const Case cases[] = {{L"COM3:", L"\\\\.\\COM3", L"COM3", 115200}, {L"COM10", L"\\\\.\\COM10", L"COM10", 9600}};
    for (const auto& c : cases) {
        // The recorders are cleared for each case, so each check sees only its own send.
        machine.deviceIo.openedPaths.clear();
        machine.deviceIo.configQueries.clear();
        machine.deviceIo.waitLimits.clear();
        EXPECT_TRUE(send(PortKind::Serial, c.address, c.address));
        EXPECT_EQ(machine.deviceIo.openedPaths, std::vector<std::wstring>{c.path});
        EXPECT_EQ(machine.deviceIo.configQueries, std::vector<std::wstring>{c.configName});
        ASSERT_TRUE(device(c.path).appliedConfig);
        EXPECT_EQ(device(c.path).appliedConfig->baudRate, c.baud);
        EXPECT_EQ(machine.deviceIo.waitLimits, std::vector<std::uint32_t>{3000});
        EXPECT_EQ(device(c.path).received, bytes);
    }
    // The COM10 record is applied field by field from its scenario entry.
    const SerialConfig com10 = *device(L"\\\\.\\COM10").appliedConfig;
    EXPECT_EQ(com10.byteSize, 7);
    EXPECT_EQ(com10.parity, 2);
    EXPECT_EQ(com10.stopBits, 1);
    EXPECT_EQ(com10.flags, 0x11u);
}

TEST_F(DeviceOutputTest, SerialPortWithoutADefaultConfigurationKeepsItsSettingsAndStillPrints) {
    EXPECT_TRUE(send(PortKind::Serial, L"COM5:", L"COM5:"));
    EXPECT_EQ(machine.deviceIo.configQueries, std::vector<std::wstring>{L"COM5"});
    // The COM5 query found no record and nothing was applied, yet the bytes were still written.
    EXPECT_FALSE(device(L"\\\\.\\COM5").appliedConfig);  // the zeroed record was refused
    EXPECT_EQ(device(L"\\\\.\\COM5").received, bytes);
}

TEST_F(DeviceOutputTest, LoadDefaultCommStateLeavesTheRecordAloneWhenItCannotRead) {
    SerialConfig config;
    config.baudRate = 1234;
    // On failure the record keeps its value of 1234. The second call shows that the "\\.\" prefix
    // and trailing colon are stripped before querying "COM3".
    EXPECT_FALSE(LoadDefaultCommState(machine.platform().deviceIo, L"\\\\.\\COM5", config));
    EXPECT_EQ(config.baudRate, 1234u);
    EXPECT_TRUE(LoadDefaultCommState(machine.platform().deviceIo, L"\\\\.\\COM3:", config));
    EXPECT_EQ(config.baudRate, 115200u);
    EXPECT_EQ(machine.deviceIo.configQueries.back(), L"COM3");
}

TEST_F(DeviceOutputTest, StalledDevicesFailWhenTheirWaitLimitRunsOutInVirtualTime) {
    struct Case {
        PortKind kind;
        std::wstring address, path;
        std::uint32_t limit;
    };
    const Case cases[] = {{PortKind::Usb, L"\\\\?\\usb#stalled", L"\\\\?\\usb#stalled", 1000},
                          {PortKind::Serial, L"COM6:", L"\\\\.\\COM6", 3000}};
    for (const auto& c : cases) {
        const std::uint32_t before = machine.platform().clock.tickCount();
        EXPECT_FALSE(send(c.kind, c.address, c.address));
        // The clock is virtual, so the elapsed ticks equal the wait limit exactly. The pending
        // write was then cancelled once and nothing arrived.
        EXPECT_EQ(machine.platform().clock.tickCount() - before, c.limit);
        EXPECT_EQ(device(c.path).cancelledWrites, 1);
        EXPECT_TRUE(device(c.path).received.empty());
    }
}

TEST_F(DeviceOutputTest, WritesThatDoNotHandOverEveryByteFail) {
    // A device that takes fewer bytes than given.
    EXPECT_FALSE(send(PortKind::Usb, L"USB002", L"\\\\?\\usb#short"));
    // The short device kept its three bytes, and the send still counts as failed.
    EXPECT_EQ(device(L"\\\\?\\usb#short").received.size(), 3u);
    // A device that refuses to open, one that is not there, an empty address.
    EXPECT_FALSE(send(PortKind::Usb, L"USB003", L"\\\\?\\usb#refuses"));
    EXPECT_FALSE(send(PortKind::Parallel, L"LPT2:", L"LPT2:"));
    EXPECT_FALSE(send(PortKind::Usb, L"USB004", L""));
    // A write the system refuses outright.
    machine.faults.add(sim::FaultRule{L"WriteFile", L"LPT1:", 31, 1, 0});
    EXPECT_FALSE(send(PortKind::Parallel, L"LPT1:", L"LPT1:"));
    // The refused write left nothing on the device.
    EXPECT_TRUE(device(L"LPT1:").received.empty());
    EXPECT_TRUE(send(PortKind::Parallel, L"LPT1:", L"LPT1:"));  // the fault was for one call
}

TEST_F(DeviceOutputTest, PortsOfOtherKindsFailWithoutOpeningAnything) {
    // These kinds fail before any open and before any network lookup.
    for (PortKind kind : {PortKind::Bluetooth, PortKind::Custom, PortKind::Unclassified})
        EXPECT_FALSE(send(kind, L"COM3:", L"COM3:")) << static_cast<int>(kind);
    EXPECT_TRUE(machine.deviceIo.openedPaths.empty());
    EXPECT_EQ(networkLookups, 0);
}

}  // namespace
}  // namespace pos

namespace pos {
namespace {

// Covers an unknown element, a device without a path, two paths differing only in case, a
// non-numeric accept, a commconfig without a name, and a byte size of 300. Each must be refused
// with an error that names "<ports>".
TEST(PortsScenarioSection, RefusesWhatItCannotRead) {
    const char* bad[] = {
        "<machine><ports><printer path=\"LPT1:\"/></ports></machine>",
        "<machine><ports><device/></ports></machine>",
        "<machine><ports><device path=\"LPT1:\"/><device path=\"lpt1:\"/></ports></machine>",
        "<machine><ports><device path=\"LPT1:\" accept=\"many\"/></ports></machine>",
        "<machine><ports><commconfig baud=\"9600\"/></ports></machine>",
        "<machine><ports><commconfig name=\"COM1\" bytesize=\"300\"/></ports></machine>",
    };
    for (const char* xml : bad) {
        // Each case gets a fresh machine, so a half-loaded scenario cannot carry over into the
        // next one.
        sim::SimMachine machine;
        std::wstring error;
        EXPECT_FALSE(sim::loadScenario(machine, xml, ".", error)) << xml;
        EXPECT_NE(error.find(L"<ports>"), std::wstring::npos) << wideToUtf8(error);
    }
}

}  // namespace
}  // namespace pos

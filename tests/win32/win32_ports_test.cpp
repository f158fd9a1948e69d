// The real spooler's ports and the real device installer, where Wine answers
// like Windows.
#include <gtest/gtest.h>

#include "base/text.h"
#include "devices/usb_walk.h"
#include "platform/win32/win32_platform.h"
#include "ports/bluetooth_serial_port.h"
#include "ports/network_ports.h"
#include "ports/port_inventory.h"
#include "ports/usb_port_mapping.h"

namespace pos {
namespace {

// A single Win32Platform built on first use and shared by every test in this file.
Platform& realPlatform() {
    static win32::Win32Platform platform;
    return platform.platform();
}

// Case-sensitive prefix test; a string shorter than the prefix compares unequal and gives false.
bool startsWith(const std::wstring& s, std::wstring_view p) { return s.compare(0, p.size(), p) == 0; }

TEST(Win32PortsTest, ListsTheSpoolersSerialAndParallelPortsAndSkipsFile) {
    Platform& p = realPlatform();
    const auto ports = p.spoolerPorts.enumPorts();
    ASSERT_TRUE(ports.ok()) << ports.error;
    ASSERT_FALSE(ports.value.empty());

    std::vector<std::wstring> expected;
    for (const auto& port : ports.value) {
        EXPECT_FALSE(port.name.empty());
        // Only COM and LPT ports are collected, kept in the order the spooler lists them.
        if (startsWith(port.name, L"COM") || startsWith(port.name, L"LPT")) expected.push_back(port.name);
    }
    ASSERT_FALSE(expected.empty());

    std::vector<PortEntry> list;
    ListPorts(p.spoolerPorts, {p.deviceSetup, p.registry}, list);
    std::vector<std::wstring> local;
    for (const auto& e : list) {
        EXPECT_FALSE(startsWith(e.name, L"FILE"));
        if (e.kind == PortKind::Serial || e.kind == PortKind::Parallel) {
            local.push_back(e.name);
            EXPECT_EQ(e.address, e.name);
            // Local ports carry their own name as the address and the default port 9100.
            EXPECT_EQ(e.tcpPort, 9100u);
        }
    }
    EXPECT_EQ(local, expected);  // every COM and LPT port, in the spooler's order

    EXPECT_TRUE(PortExists(p.spoolerPorts, expected.front()));
    std::wstring lower = expected.front();
    for (auto& c : lower) c = static_cast<wchar_t>(towlower(c));
    // PortExists matches names case-sensitively, so a lower-cased name such as com1 is not found.
    EXPECT_FALSE(PortExists(p.spoolerPorts, lower));
}

TEST(Win32PortsTest, ALocalPortHasNoTcpConfiguration) {
    Platform& p = realPlatform();
    std::vector<PortEntry> list;
    ListPorts(p.spoolerPorts, {p.deviceSetup, p.registry}, list);
    for (const auto& e : list) {
        if (e.kind != PortKind::Serial && e.kind != PortKind::Parallel) continue;
        std::wstring address = L"untouched";
        std::uint32_t port = 7;
        // The call fails for a local port and leaves both out values as they were; one local port
        // is enough, hence the break.
        EXPECT_FALSE(ReadNetworkPortConfig(p.spoolerPorts, e.name, address, port)) << wideToUtf8(e.name);
        EXPECT_EQ(address, L"untouched");
        EXPECT_EQ(port, 7u);
        break;
    }
    // Too long for the monitor's record: refused before the spooler is asked.
    EXPECT_FALSE(AddNetworkPort(p.spoolerPorts, std::wstring(64, L'N'), L"127.0.0.1", 9100));
}

TEST(Win32PortsTest, DeviceEnumerationReturnsCleanly) {
    Platform& p = realPlatform();
    for (auto cls : {DeviceInterfaceClass::UsbHostController, DeviceInterfaceClass::UsbDevice,
                     DeviceInterfaceClass::UsbPrint, DeviceInterfaceClass::ComPort}) {
        std::unique_ptr<DeviceInfoSet> set;
        if (p.deviceSetup.classDevices(cls, set) != err::kSuccess) continue;
        ASSERT_TRUE(set);
        DeviceInfo device;
        // At most 64 devices per class are walked; enumDevice returning false ends the walk
        // earlier.
        for (std::uint32_t i = 0; i < 64 && set->enumDevice(i, device); ++i) {
            (void)set->instanceId(device, 256);
            DeviceInterface itf;
            if (set->enumInterface(&device, 0, itf)) {
                const auto detail = set->interfaceDetail(itf);
                if (detail.ok()) EXPECT_FALSE(detail.value.path.empty());
            }
        }
    }
    std::vector<UsbPrinterRecord> records;
    WalkUsbPrinters({p.deviceSetup, p.registry}, records);
    ListAttachedUsbPrinters({p.deviceSetup, p.registry}, records);
    std::wstring port;
    // A made-up twelve-digit address has no serial port, and the out value is not relied on.
    EXPECT_FALSE(FindBluetoothSerialPort(p.deviceSetup, L"0123456789AB", port));
}

}  // namespace
}  // namespace pos

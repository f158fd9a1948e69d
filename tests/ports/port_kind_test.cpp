// The table of port kinds: how a spooler port is recognised, and what each
// kind is written, asked and shown with.
#include <gtest/gtest.h>

#include "output/raw_output.h"
#include "ports/port_kind.h"

namespace pos {
namespace {

// Holds every PortKind value once; the first test compares its size with the table's.
constexpr PortKind kEveryKind[] = {PortKind::Usb,    PortKind::Network, PortKind::Bluetooth,   PortKind::Parallel,
                                   PortKind::Serial, PortKind::Custom,  PortKind::Unclassified};

TEST(PortKindTest, EveryKindHasItsOwnRow) {
    ASSERT_EQ(std::size(kEveryKind), kPortKinds.size());
    // Each kind's row must report that same kind back.
    for (PortKind kind : kEveryKind) EXPECT_EQ(portKindInfo(kind).kind, kind);
    // A value past the table reads as an unclassified port: nothing to do with it.
    const PortKindInfo& unknown = portKindInfo(static_cast<PortKind>(99));
    EXPECT_EQ(unknown.kind, PortKind::Unclassified);
    EXPECT_EQ(unknown.write, PortWrite::None);
    EXPECT_EQ(unknown.status, PortStatusRoad::None);
}

TEST(PortKindTest, SpoolerPortsAreRecognisedByPrefixThenByDescription) {
    const struct {
        const wchar_t* name;
        const wchar_t* description;
        // nullopt means the wizard gives the port no kind.
        std::optional<PortKind> kind;
    } cases[] = {
        {L"USB001", L"Virtual printer port for USB", PortKind::Usb},
        {L"COM3:", L"Local Port", PortKind::Serial},
        {L"LPT1:", L"Local Port", PortKind::Parallel},
        {L"IP_10.0.0.7", L"Standard TCP/IP Port", PortKind::Network},
        // A prefix decides before the description does.
        {L"USB002", L"Standard TCP/IP Port", PortKind::Usb},
        {L"FILE:", L"Standard TCP/IP Port", std::nullopt},
        {L"SHRFAX:", L"", std::nullopt},
        {L"PORTPROMPT:", L"", std::nullopt},
        {L"XPSPort:", L"Local Port", std::nullopt},
        {L"usb001", L"Virtual printer port for USB", std::nullopt},  // prefixes are case-sensitive
    };
    // The port name streamed after the check identifies the failing case.
    for (const auto& c : cases) EXPECT_EQ(portKindOfSpoolerPort(c.name, c.description), c.kind) << c.name;
}

// For each kind this pins its short name, its write road, its status road, the device write limit
// and the two UI flags.
TEST(PortKindTest, EachKindsRoadsRowAndDialog) {
    const struct {
        PortKind kind;
        const wchar_t* name;
        PortWrite write;
        PortStatusRoad status;
        std::uint32_t writeLimitMs;
        bool rowShowsDevice;
        bool hasSettingsDialog;
    } cases[] = {
        {PortKind::Usb, L"usb", PortWrite::Device, PortStatusRoad::Device, 1000, true, false},
        {PortKind::Network, L"network", PortWrite::Network, PortStatusRoad::Network, 1000, false, true},
        {PortKind::Bluetooth, L"bluetooth", PortWrite::None, PortStatusRoad::Device, 3000, false, false},
        {PortKind::Parallel, L"parallel", PortWrite::Device, PortStatusRoad::OneWay, 1000, false, true},
        {PortKind::Serial, L"serial", PortWrite::Device, PortStatusRoad::Device, 3000, true, true},
        {PortKind::Custom, L"custom", PortWrite::None, PortStatusRoad::None, 1000, false, false},
        {PortKind::Unclassified, L"other", PortWrite::None, PortStatusRoad::None, 1000, false, false},
    };
    for (const auto& c : cases) {
        // The kind's integer value labels any failure inside the loop.
        SCOPED_TRACE(static_cast<int>(c.kind));
        const PortKindInfo& info = portKindInfo(c.kind);
        // Unclassified expects "other", the same text passed as the fallback argument.
        EXPECT_EQ(portKindName(c.kind, L"other"), c.name);
        EXPECT_EQ(info.write, c.write);
        EXPECT_EQ(info.status, c.status);
        // Bluetooth and serial get 3000 ms; every other kind gets 1000 ms.
        EXPECT_EQ(deviceWriteLimitMs(c.kind), c.writeLimitMs);
        EXPECT_EQ(info.rowShowsDevice, c.rowShowsDevice);
        EXPECT_EQ(info.hasSettingsDialog, c.hasSettingsDialog);
    }
}

// For serial and Bluetooth, the address "COM3:" becomes \\.\COM3 without the colon. USB and
// parallel return their address unchanged.
TEST(PortKindTest, ASerialLineOpensItsDevicePathAnyOtherItsAddress) {
    PortEntry port;
    port.address = L"COM3:";
    // Bluetooth follows the serial rule, because its address is a COM port.
    for (PortKind kind : {PortKind::Serial, PortKind::Bluetooth}) {
        port.kind = kind;
        EXPECT_EQ(devicePathOf(port), L"\\\\.\\COM3");
    }
    port.kind = PortKind::Usb;
    port.address = L"\\\\?\\usb#printer";
    EXPECT_EQ(devicePathOf(port), L"\\\\?\\usb#printer");
    port.kind = PortKind::Parallel;
    port.address = L"LPT1:";
    EXPECT_EQ(devicePathOf(port), L"LPT1:");
}

}  // namespace
}  // namespace pos

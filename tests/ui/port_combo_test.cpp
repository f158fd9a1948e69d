// Which port row a rebuilt combo selects, and what a row shows.
#include <gtest/gtest.h>

#include "app/port_preference.h"
#include "ui/main_window/port_combo.h"
#include "base/text.h"

namespace pos {
namespace {

// Builds a port entry; vendor and product ids default to 0 for kinds that have none.
PortEntry port(PortKind kind, const wchar_t* name, std::uint16_t vid = 0, std::uint16_t pid = 0) {
    PortEntry p;
    p.kind = kind;
    p.name = name;
    p.vendorId = vid;
    p.productId = pid;
    return p;
}

// Rows are indexed from 0. COM5 appears at rows 4 and 6, and vendor 0485 with product 0055 at rows
// 2 and 5, so the cases show whether the first or the last match is chosen.
TEST(PortComboTest, RowChoiceByNameThenByPreferredKind) {
    const std::vector<PortEntry> ports = {
        port(PortKind::Parallel, L"LPT1:"),          port(PortKind::Usb, L"USB001", 0x0485, 0x0056),
        port(PortKind::Usb, L"USB002", 0x0485, 0x0055), port(PortKind::Network, L"IP_1"),
        port(PortKind::Serial, L"COM5"),             port(PortKind::Usb, L"USB003", 0x0485, 0x0055),
        port(PortKind::Serial, L"COM5"),
    };
    const struct Case {
        PortPreference preference;
        const wchar_t* name;
        const wchar_t* current;
        int row;
    } cases[] = {
        {PortPreference::UsbReceiptPrinter, L"", L"", 2},
        {PortPreference::Network, L"", L"", 3},
        {PortPreference::Serial, L"", L"", 4},
        {PortPreference::CurrentName, L"", L"COM5", 6},   // the last of that name
        {PortPreference::CurrentName, L"", L"com5", 0},   // names compare exactly
        {PortPreference::Network, L"COM5", L"", 6},        // a name wins over the preference
        {PortPreference::Network, L"USB009", L"", 0},      // nothing matches: row 0
    };
    // The trace labels each failure with the case's name and current name.
    for (const auto& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.name) + "/" + wideToUtf8(c.current));
        EXPECT_EQ(choosePortRow(ports, c.preference, c.name, c.current), c.row);
    }
    // No row of the preferred kind falls back to row 0.
    EXPECT_EQ(choosePortRow({port(PortKind::Parallel, L"LPT1:")}, PortPreference::UsbReceiptPrinter, L"", L""), 0);
    // Every known receipt printer counts for the USB preference.
    EXPECT_EQ(choosePortRow({port(PortKind::Usb, L"USB001", 0x0416, 0x0055), port(PortKind::Usb, L"USB002", 0x0416, 0x5011)},
                            PortPreference::UsbReceiptPrinter, L"", L""),
              1);
    // An empty list gives -1 even when a name is given, since there is no row 0.
    EXPECT_EQ(choosePortRow({}, PortPreference::Network, L"IP_1", L""), -1);
}

// Only USB and serial rows append " - " and the device name; a network row drops its name, and an
// empty device name leaves the port name alone.
TEST(PortComboTest, UsbAndSerialRowsNameTheirDevice) {
    PortEntry usb = port(PortKind::Usb, L"USB001");
    usb.deviceName = L"POS-80";
    PortEntry serial = port(PortKind::Serial, L"COM3:");
    serial.deviceName = L"BT";
    PortEntry network = port(PortKind::Network, L"IP_1");
    network.deviceName = L"ignored";
    EXPECT_EQ(portRowText(usb), L"USB001 - POS-80");
    EXPECT_EQ(portRowText(serial), L"COM3: - BT");
    EXPECT_EQ(portRowText(network), L"IP_1");
    EXPECT_EQ(portRowText(port(PortKind::Usb, L"USB002")), L"USB002");
}

}  // namespace
}  // namespace pos

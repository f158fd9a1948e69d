// simrun usb: the attached USB printers with every field, in walk order.
#include "base/text.h"
#include "ports/usb_port_mapping.h"
#include "simrun_support.h"

namespace pos::simrun {
namespace {

// Writes four uppercase hex digits, zero-padded, most significant nibble first: 0x00FF gives
// L"0x00FF" and 0x1A2B gives L"0x1A2B".
std::wstring hex4(std::uint16_t v) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring t = L"0x";
    for (int shift = 12; shift >= 0; shift -= 4) t += kDigits[(v >> shift) & 0xF];
    return t;
}

// Fills the list from the loaded machine's device setup and registry, prints the count, then
// prints each record numbered from 1 in list order; an empty list prints only "printers: 0" and
// still exits 0.
int runUsb(const Args& args) {
    auto machine = loadMachine(args);
    if (!machine) return 2;
    std::vector<UsbPrinterRecord> records;
    ListAttachedUsbPrinters({machine->platform().deviceSetup, machine->platform().registry}, records);
    printLine(L"printers: " + decimal(static_cast<std::int64_t>(records.size())));
    int n = 0;
    for (const auto& r : records) {
        printLine(L"printer " + decimal(++n));
        printLine(L"  vidPidText: " + r.vidPidText);
        printLine(L"  portName: " + r.portName);
        printLine(L"  devicePath: " + r.devicePath);
        printLine(L"  product: " + r.product);
        printLine(L"  manufacturer: " + r.manufacturer);
        printLine(L"  serialNumber: " + r.serialNumber);
        printLine(L"  printerInterfacePath: " + r.printerInterfacePath);
        printLine(L"  vendorId: " + hex4(r.vendorId));
        printLine(L"  productId: " + hex4(r.productId));
    }
    return 0;
}

// Constructing this static object adds the command to commands() before main runs; only --machine
// is accepted.
const CommandRegistration kUsb{{"usb", "the attached USB printers in walk order",
                                "simrun usb --machine FILE", runUsb, {"machine"}}};

}  // namespace
}  // namespace pos::simrun

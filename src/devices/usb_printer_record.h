// One attached USB printer as the USB walk (or the port mapping's fallback
// enumeration) describes it. A plain value, copied whole into lists.
#pragma once

#include <cstdint>
#include <string>

namespace pos {

struct UsbPrinterRecord {
    std::wstring vidPidText;            // "VID:0x0485,PID:0x0055"
    std::wstring portName;              // the spooler's port name, USB001 ...
    std::wstring devicePath;            // USB device interface path (the driver key name until found)
    std::wstring product;
    std::wstring manufacturer;
    std::wstring serialNumber;
    std::wstring printerInterfacePath;  // the device's USB printer class interface, if any
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;

    friend bool operator==(const UsbPrinterRecord&, const UsbPrinterRecord&) = default;
};

}  // namespace pos

#include "ports/port_inventory.h"

#include <map>

#include "ports/network_ports.h"
#include "ports/usb_port_mapping.h"

namespace pos {
namespace {

bool startsWith(std::wstring_view text, std::wstring_view prefix) noexcept {
    return text.substr(0, prefix.size()) == prefix;
}

// Classifies one port by the first rule that applies; false when the port is
// not offered.
bool classify(SpoolerPorts& ports, const std::map<std::wstring, UsbPrinterRecord>& usb, PortEntry& entry) {
    if (startsWith(entry.name, L"USB")) {
        const auto it = usb.find(entry.name);
        if (it == usb.end()) return false;  // no printer attached to it now
        entry.kind = PortKind::Usb;
        entry.address = it->second.devicePath;
        entry.deviceName = it->second.product;
        entry.vendorId = it->second.vendorId;
        entry.productId = it->second.productId;
        return true;
    }
    if (startsWith(entry.name, L"COM")) {
        entry.kind = PortKind::Serial;
        return true;
    }
    if (startsWith(entry.name, L"LPT")) {
        entry.kind = PortKind::Parallel;
        return true;
    }
    if (startsWith(entry.name, L"FILE") || startsWith(entry.name, L"SHRFAX") || startsWith(entry.name, L"PORTPROMPT"))
        return false;
    if (entry.description.find(L"TCP/IP") != std::wstring::npos) {
        std::wstring address;
        std::uint32_t tcpPort = 0;
        if (ReadNetworkPortConfig(ports, entry.name, address, tcpPort)) {
            entry.address = std::move(address);
            entry.tcpPort = tcpPort;
        }
        entry.kind = PortKind::Network;
        return true;
    }
    return false;
}

}  // namespace

Win32Error ListPorts(SpoolerPorts& ports, const UsbServices& usb, std::vector<PortEntry>& list) {
    std::vector<UsbPrinterRecord> attached;
    ListAttachedUsbPrinters(usb, attached);
    return ListPorts(ports, attached, list);
}

Win32Error ListPorts(SpoolerPorts& ports, const std::vector<UsbPrinterRecord>& attached, std::vector<PortEntry>& list) {
    list.clear();
    std::map<std::wstring, UsbPrinterRecord> byPort;
    for (const auto& r : attached) byPort.insert_or_assign(r.portName, r);  // a later record replaces an earlier one
    auto listed = ports.enumPorts();
    if (!listed.ok()) return listed.error;
    for (auto& info : listed.value) {
        PortEntry entry;
        entry.name = std::move(info.name);
        entry.description = std::move(info.description);
        entry.monitor = std::move(info.monitor);
        entry.address = entry.name;
        if (classify(ports, byPort, entry)) list.push_back(std::move(entry));
    }
    return err::kSuccess;
}

bool PortExists(SpoolerPorts& ports, std::wstring_view name) {
    const auto listed = ports.enumPorts();
    if (!listed.ok()) return false;
    for (const auto& p : listed.value)
        if (p.name == name) return true;
    return false;
}

}  // namespace pos

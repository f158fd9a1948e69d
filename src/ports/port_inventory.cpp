/*
 * Reads the spooler's ports once, turns each into a PortEntry and keeps those that classify
 * accepts. The attached USB printers, keyed by port name, supply the device path, product and ids
 * of USB rows. PortExists and SpoolerPortName enumerate afresh on each call, so each reflects the
 * spooler at that moment.
 */
#include "ports/port_inventory.h"

#include <map>
#include <optional>

#include "base/text.h"
#include "ports/network_ports.h"
#include "ports/port_kind.h"
#include "ports/usb_port_mapping.h"

namespace pos {
namespace {

// Classifies one port by its kind's row (ports/port_kind.h) and fills what
// that kind's listing adds; false when the port is not offered.
bool classify(SpoolerPorts& ports, const std::map<std::wstring, UsbPrinterRecord>& usb, PortEntry& entry) {
    // The name and description decide the kind. A port with no kind, such as one whose name starts
    // with FILE, is dropped here.
    const std::optional<PortKind> kind = portKindOfSpoolerPort(entry.name, entry.description);
    if (!kind) return false;
    switch (portKindInfo(*kind).listing) {
    case PortListing::NotListed: return false;
    case PortListing::AsIs: break;
    case PortListing::AttachedUsbPrinter: {
        const auto it = usb.find(entry.name);
        if (it == usb.end()) return false;  // no printer attached to it now
        entry.address = it->second.devicePath;
        entry.deviceName = it->second.product;
        entry.vendorId = it->second.vendorId;
        entry.productId = it->second.productId;
        break;
    }
    case PortListing::TcpIpMonitor: {
        std::wstring address;
        std::uint32_t tcpPort = 0;
        // When the monitor's configuration can't be read, the entry keeps its name as address and
        // the default TCP port 9100.
        if (ReadNetworkPortConfig(ports, entry.name, address, tcpPort)) {
            entry.address = std::move(address);
            entry.tcpPort = tcpPort;
        }
        break;
    }
    }
    entry.kind = *kind;
    return true;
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
        // The address of AsIs rows, and of network rows whose configuration could not be read.
        entry.address = entry.name;
        if (classify(ports, byPort, entry)) list.push_back(std::move(entry));
    }
    return err::kSuccess;
}

bool PortExists(SpoolerPorts& ports, std::wstring_view name) {
    const auto listed = ports.enumPorts();
    // A failed enumeration reads as the port not existing.
    if (!listed.ok()) return false;
    for (const auto& p : listed.value)
        if (p.name == name) return true;
    return false;
}

bool SamePortName(std::wstring_view given, std::wstring_view listed) noexcept {
    // Strips at most one trailing colon: given "lpt1" and listed "LPT1:" compare as "lpt1" and
    // "LPT1", which are equal without regard to case. "COM1::" keeps one colon.
    const auto bare = [](std::wstring_view n) { return !n.empty() && n.back() == L':' ? n.substr(0, n.size() - 1) : n; };
    // An empty given name, or a lone ":", matches nothing.
    return !bare(given).empty() && equalsNoCase(bare(given), bare(listed));
}

std::wstring SpoolerPortName(SpoolerPorts& ports, std::wstring_view given) {
    const auto listed = ports.enumPorts();
    if (!listed.ok()) return {};
    // The first match in enumeration order wins.
    for (const auto& p : listed.value)
        if (SamePortName(given, p.name)) return p.name;
    return {};
}

}  // namespace pos

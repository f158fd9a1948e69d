// The <devices> section of a scenario file: the USB tree and device nodes.
//
//   <devices>
//     <controller name="xhci">                       (path, roothub, ports: optional)
//       <printer port="1" vid="0485" pid="0055" manufacturer="Acme" product="POS-80"
//                serial="A1" child="USB003"/>
//       <hub port="2" ports="4">
//         <printer port="3" vid="0483" pid="5720" product="Label" langs="0409,0804">
//           <string index="2" lang="0804" text="..."/>   (or hex="..." for raw bytes)
//         </printer>
//       </hub>
//       <device port="3" vid="046d" pid="c31c" interfaces="3,7" product="Keyboard"/>
//     </controller>
//     <node instance="USB\VID_0483&amp;PID_5720\A5B6C7" portnumber="2"/>   (printer interface only)
//     <comport instance="BTHENUM\...&amp;001122AABBCC_C00000000" portname="COM5"/>
//   </devices>
//
// A USB device takes: port (required); vid, pid (hex); class; interfaces (the
// interface classes of its configuration, default 7 for <printer>, 9 for <hub>,
// 255 otherwise); manufacturer, product, serial, configuration, interface
// (texts, string indexes 1 to 5); langs (hex language ids, default 0409, empty
// for none); connected; driverkey. Its device node: node="0" for none,
// instance, description, hardwareid, nodedriverkey, usbpath, printinterface,
// portnumber (the "Port Number" value of its printer interface), child (a
// print-class child whose instance id ends in "&" and the text) or <child
// instance="..."/> elements. <raw descriptor="device|config" hex="..."/>
// replaces a generated descriptor.
#include <algorithm>
#include <cwchar>

#include "base/text.h"
#include "platform/sim/scenario_sections.h"
#include "platform/sim/sim_device_setup_descriptors.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

constexpr const wchar_t* kUsbDeviceGuid = L"{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
constexpr const wchar_t* kUsbPrintGuid = L"{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
constexpr const wchar_t* kComPortGuid = L"{86e0d1e0-8089-11d0-9ce4-08003e301f73}";
constexpr const wchar_t* kHostControllerGuid = L"{3abf6f2d-71c4-462a-8a92-1e6861e6af27}";
constexpr const wchar_t* kHubGuid = L"{f18a0e88-c30c-11d0-8815-00a0c906bed8}";
constexpr const wchar_t* kUsbClassKey = L"{36fc9e60-c465-11cf-8056-444553540000}\\";

std::wstring hex4(std::uint32_t v) {
    wchar_t buf[16];
    std::swprintf(buf, 16, L"%04X", v & 0xFFFF);
    return buf;
}

std::wstring hashed(std::wstring text) {
    std::replace(text.begin(), text.end(), L'\\', L'#');
    return text;
}

// "\\?\" + the instance id with "#" for "\" + "#" + the class.
std::wstring interfacePath(const std::wstring& instanceId, const wchar_t* guid) {
    return L"\\\\?\\" + hashed(instanceId) + L"#" + guid;
}

std::optional<std::uint32_t> parseHexNumber(std::wstring_view text) {
    if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) text.remove_prefix(2);
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t v = 0;
    for (wchar_t c : text) {
        int d = -1;
        if (c >= L'0' && c <= L'9') d = c - L'0';
        else if (c >= L'a' && c <= L'f') d = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F') d = c - L'A' + 10;
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
}

std::optional<std::uint32_t> parseDecimal(std::wstring_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::uint32_t v = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        v = v * 10 + static_cast<std::uint32_t>(c - L'0');
    }
    return v;
}

std::vector<std::wstring> splitList(const std::wstring& text) {
    std::vector<std::wstring> out;
    std::wstring cur;
    for (wchar_t c : text) {
        if (c == L',' || c == L' ') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

class DevicesReader {
public:
    DevicesReader(ScenarioContext& ctx) : ctx_(ctx), d_(ctx.machine.devices) {}

    bool read(const tk::XmlElement& section) {
        for (const auto& e : section.children) {
            bool ok = false;
            if (e.is(L"controller")) ok = readController(e);
            else if (e.is(L"node")) ok = readNode(e);
            else if (e.is(L"comport")) ok = readComPort(e);
            else return ctx_.fail(L"unexpected <" + e.name + L"> in <devices>");
            if (!ok) return false;
        }
        return true;
    }

    // One device element put on a free port of a hub while the machine runs;
    // usbPath gets the device's USB interface path (empty without a node).
    bool plug(const std::wstring& hubName, int port, const tk::XmlElement& e, std::wstring& usbPath) {
        if (!e.is(L"printer") && !e.is(L"device") && !e.is(L"hub")) return ctx_.fail(L"unexpected <" + e.name + L">");
        const auto hub = d_.hubsByName.find(toLowerAscii(hubName));
        if (hub == d_.hubsByName.end()) return ctx_.fail(L"no hub " + hubName);
        const auto hubIndex = static_cast<std::size_t>(hub->second);
        const auto& ports = d_.hubs[hubIndex].ports;
        if (port < 1 || static_cast<std::size_t>(port) > ports.size() || ports[static_cast<std::size_t>(port - 1)] >= 0)
            return ctx_.fail(L"port " + decimal(port) + L" is not a free port of " + hubName);
        // Numbers above every one given so far keep instance ids and keys unique.
        counter_ = static_cast<int>(d_.nodes.size() + d_.usbDevices.size());
        const std::size_t firstNode = d_.nodes.size();
        int device = -1;
        if (!readUsbDevice(e, device)) return false;
        d_.hubs[hubIndex].ports[static_cast<std::size_t>(port - 1)] = device;
        usbPath.clear();
        if (d_.nodes.size() > firstNode)
            for (const auto& [cls, path] : d_.nodes[firstNode].interfaces)
                if (cls == DeviceInterfaceClass::UsbDevice) usbPath = path;
        return true;
    }

private:
    std::size_t addNode(SimDevNode node, int parent) {
        node.parent = parent;
        d_.nodes.push_back(std::move(node));
        const std::size_t index = d_.nodes.size() - 1;
        if (parent >= 0) d_.nodes[static_cast<std::size_t>(parent)].children.push_back(index);
        return index;
    }

    int addHub(std::wstring name) {
        d_.hubs.push_back(SimUsbHub{name, {}});
        const int index = static_cast<int>(d_.hubs.size() - 1);
        d_.hubsByName[toLowerAscii(name)] = index;
        return index;
    }

    bool readController(const tk::XmlElement& e) {
        const int n = ++counter_;
        const std::wstring name = e.attributeOr(L"name", L"hc" + decimal(n));
        const std::wstring instance = e.attributeOr(
            L"instance", L"PCI\\VEN_8086&DEV_A36D&SUBSYS_00000000&REV_10\\3&11583659&0&" + hex4(n));
        const std::wstring path = e.attributeOr(L"path", interfacePath(instance, kHostControllerGuid));
        SimDevNode node;
        node.instanceId = instance;
        node.description = L"USB Host Controller " + name;
        node.driverKey = L"{36fc9e66-c465-11cf-8056-444553540000}\\" + zeroPadded(n, 4);
        node.interfaces.emplace_back(DeviceInterfaceClass::UsbHostController, path);
        addNode(std::move(node), -1);
        const int root = addHub(e.attributeOr(L"roothub", L"USB#ROOT_HUB30#4&" + hex4(n) + L"&0&0#" + kHubGuid));
        d_.controllers.push_back(SimUsbController{path, root});
        return readPorts(e, root);
    }

    // The devices on a hub's ports; the hub has "ports" ports, or as many as
    // the highest port used (at least 4).
    bool readPorts(const tk::XmlElement& parent, int hub) {
        auto ports = ctx_.integer(parent, L"ports", 0);
        if (!ports || *ports < 0 || *ports > 255) return ctx_.fail(L"ports must be 0 to 255");
        std::vector<int> devices(static_cast<std::size_t>(*ports > 0 ? *ports : 4), -1);
        for (const auto& e : parent.children) {
            if (!e.is(L"printer") && !e.is(L"device") && !e.is(L"hub")) {
                if (e.is(L"string") || e.is(L"raw") || e.is(L"child")) continue;  // the hub device's own
                return ctx_.fail(L"unexpected <" + e.name + L"> on a hub");
            }
            auto port = ctx_.integer(e, L"port", 0);
            if (!port) return false;
            if (*port < 1 || *port > 255 || (*ports > 0 && *port > *ports))
                return ctx_.fail(L"<" + e.name + L"> needs a port from 1 to the hub's ports");
            const auto slot = static_cast<std::size_t>(*port);
            if (devices.size() < slot) devices.resize(slot, -1);
            if (devices[slot - 1] >= 0) return ctx_.fail(L"port " + decimal(*port) + L" is taken twice");
            int device = -1;
            if (!readUsbDevice(e, device)) return false;
            devices[slot - 1] = device;
        }
        d_.hubs[static_cast<std::size_t>(hub)].ports = std::move(devices);
        return true;
    }

    bool readUsbDevice(const tk::XmlElement& e, int& index) {
        const int n = ++counter_;
        const bool isHub = e.is(L"hub");
        const bool isPrinter = e.is(L"printer");
        auto vid = parseHexNumber(e.attributeOr(L"vid", isHub ? L"05E3" : L"0"));
        auto pid = parseHexNumber(e.attributeOr(L"pid", isHub ? L"0608" : L"0"));
        if (!vid || !pid || *vid > 0xFFFF || *pid > 0xFFFF) return ctx_.fail(L"vid and pid are hex numbers");
        auto cls = ctx_.integer(e, L"class", isHub ? 9 : 0);
        auto connected = ctx_.flag(e, L"connected", true);
        if (!cls || !connected) return false;

        std::vector<std::uint8_t> classes;
        for (const auto& c : splitList(e.attributeOr(L"interfaces", isPrinter ? L"7" : isHub ? L"9" : L"255"))) {
            const auto v = parseDecimal(c);
            if (!v || *v > 255) return ctx_.fail(L"interfaces holds class numbers");
            classes.push_back(static_cast<std::uint8_t>(*v));
        }

        // Texts and their string indexes.
        static const std::pair<const wchar_t*, std::uint8_t> kTexts[] = {
            {L"manufacturer", 1}, {L"product", 2}, {L"serial", 3}, {L"configuration", 4}, {L"interface", 5}};
        std::vector<std::uint16_t> langs;
        for (const auto& l : splitList(e.attributeOr(L"langs", L"0409"))) {
            auto v = parseHexNumber(l);
            if (!v || *v > 0xFFFF) return ctx_.fail(L"langs holds hex language ids");
            langs.push_back(static_cast<std::uint16_t>(*v));
        }
        SimUsbDevice dev;
        usbdesc::DeviceFields fields{static_cast<std::uint16_t>(*vid), static_cast<std::uint16_t>(*pid),
                                     static_cast<std::uint8_t>(*cls), 0, 0, 0};
        std::uint8_t iConfiguration = 0, iInterface = 0;
        for (const auto& [attr, idx] : kTexts) {
            const std::wstring* text = e.attribute(attr);
            if (!text) continue;
            for (std::uint16_t lang : langs) dev.strings[{idx, lang}] = usbdesc::stringDescriptor(std::wstring_view(*text));
            if (idx == 1) fields.iManufacturer = idx;
            if (idx == 2) fields.iProduct = idx;
            if (idx == 3) fields.iSerialNumber = idx;
            if (idx == 4) iConfiguration = idx;
            if (idx == 5) iInterface = idx;
        }
        if (!langs.empty()) dev.strings[{0, 0}] = usbdesc::languageDescriptor(langs);
        dev.deviceDescriptor = usbdesc::deviceDescriptor(fields);
        dev.configDescriptor = usbdesc::configurationDescriptor(classes, iConfiguration, iInterface);
        dev.connectionStatus = *connected ? usbstatus::kDeviceConnected : usbstatus::kNoDeviceConnected;
        dev.driverKey = e.attributeOr(L"driverkey", kUsbClassKey + zeroPadded(n, 4));

        std::vector<const tk::XmlElement*> children;
        for (const auto& c : e.children) {
            if (c.is(L"string")) {
                auto idx = ctx_.integer(c, L"index", -1);
                auto lang = parseHexNumber(c.attributeOr(L"lang", langs.empty() ? L"0" : hex4(langs.front())));
                if (!idx || *idx < 0 || *idx > 255 || !lang) return ctx_.fail(L"<string> needs an index and a hex lang");
                std::vector<std::uint8_t> bytes;
                if (const auto* hex = c.attribute(L"hex")) {
                    auto b = usbdesc::parseHex(*hex);
                    if (!b) return ctx_.fail(L"<string> hex is not hex bytes");
                    bytes = std::move(*b);
                } else {
                    bytes = usbdesc::stringDescriptor(std::wstring_view(c.attributeOr(L"text", L"")));
                }
                dev.strings[{static_cast<std::uint8_t>(*idx), static_cast<std::uint16_t>(*lang)}] = std::move(bytes);
            } else if (c.is(L"raw")) {
                auto b = usbdesc::parseHex(c.attributeOr(L"hex", L""));
                if (!b) return ctx_.fail(L"<raw> hex is not hex bytes");
                const std::wstring which = c.attributeOr(L"descriptor", L"");
                if (equalsNoCase(which, L"device")) dev.deviceDescriptor = std::move(*b);
                else if (equalsNoCase(which, L"config")) dev.configDescriptor = std::move(*b);
                else return ctx_.fail(L"<raw> descriptor is device or config");
            } else if (c.is(L"child")) {
                children.push_back(&c);
            } else if (!isHub) {
                return ctx_.fail(L"unexpected <" + c.name + L"> in <" + e.name + L">");
            }
        }

        // The device node with its interfaces and children.
        auto hasNode = ctx_.flag(e, L"node", true);
        auto portNumber = ctx_.integer(e, L"portnumber", -1);
        const bool hasPrinterClass = std::find(classes.begin(), classes.end(), 7) != classes.end();
        auto printInterface = ctx_.flag(e, L"printinterface", hasPrinterClass);
        if (!hasNode || !portNumber || !printInterface) return false;
        if (*hasNode) {
            SimDevNode node;
            const std::wstring* serial = e.attribute(L"serial");
            const std::wstring ids = L"VID_" + hex4(*vid) + L"&PID_" + hex4(*pid);
            node.instanceId = e.attributeOr(
                L"instance", L"USB\\" + ids + L"\\" +
                                 (serial && !serial->empty() ? *serial : L"6&" + hex4(n) + L"&0&" + decimal(n)));
            node.driverKey = e.attributeOr(L"nodedriverkey", dev.driverKey);
            node.description = e.attributeOr(L"description", isPrinter ? L"USB Printing Support"
                                                             : isHub   ? L"Generic USB Hub"
                                                                       : L"USB Composite Device");
            node.hardwareId = e.attributeOr(L"hardwareid", L"USB\\" + ids);
            node.interfaces.emplace_back(DeviceInterfaceClass::UsbDevice,
                                         e.attributeOr(L"usbpath", interfacePath(node.instanceId, kUsbDeviceGuid)));
            if (*printInterface)
                node.interfaces.emplace_back(DeviceInterfaceClass::UsbPrint,
                                             interfacePath(node.instanceId, kUsbPrintGuid));
            if (*portNumber >= 0) setPortNumber(node.instanceId, static_cast<std::uint32_t>(*portNumber));
            const std::wstring product = e.attributeOr(L"product", L"Printer");
            const std::size_t self = addNode(std::move(node), -1);
            if (const auto* child = e.attribute(L"child")) {
                SimDevNode c;
                c.instanceId = L"USBPRINT\\" + hashed(product) + L"\\7&" + hex4(n) + L"&0&" + *child;
                c.description = product;
                addNode(std::move(c), static_cast<int>(self));
            }
            for (const auto* ce : children) {
                SimDevNode c;
                c.instanceId = ce->attributeOr(L"instance", L"");
                if (c.instanceId.empty()) return ctx_.fail(L"<child> needs an instance");
                c.description = ce->attributeOr(L"description", product);
                addNode(std::move(c), static_cast<int>(self));
            }
        }

        d_.usbDevices.push_back(std::move(dev));
        index = static_cast<int>(d_.usbDevices.size() - 1);
        if (isHub) {
            const int hub = addHub(e.attributeOr(L"name", L"USB#VID_" + hex4(*vid) + L"&PID_" + hex4(*pid) + L"#" +
                                                              decimal(n) + L"#" + kHubGuid));
            d_.usbDevices[static_cast<std::size_t>(index)].hub = hub;
            return readPorts(e, hub);
        }
        return true;
    }

    // The "Port Number" of a printer interface, where the port lookup reads it.
    void setPortNumber(const std::wstring& instanceId, std::uint32_t number) {
        const std::wstring key = std::wstring(L"HKLM\\SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\") +
                                 kUsbPrintGuid + L"\\##?#" + hashed(instanceId) + L"#" + kUsbPrintGuid +
                                 L"\\#\\Device Parameters";
        ctx_.machine.setRegistryDword(key, 0, L"Port Number", number);
    }

    // A device node that has only a USB printer interface (no place in the tree).
    bool readNode(const tk::XmlElement& e) {
        SimDevNode node;
        node.instanceId = e.attributeOr(L"instance", L"");
        if (node.instanceId.empty()) return ctx_.fail(L"<node> needs an instance");
        node.driverKey = e.attributeOr(L"driverkey", kUsbClassKey + zeroPadded(++counter_, 4));
        node.description = e.attributeOr(L"description", L"USB Printing Support");
        node.hardwareId = e.attributeOr(L"hardwareid", node.instanceId);
        auto usbPrint = ctx_.flag(e, L"printinterface", true);
        auto usbDevice = ctx_.flag(e, L"usbdevice", false);
        auto portNumber = ctx_.integer(e, L"portnumber", -1);
        if (!usbPrint || !usbDevice || !portNumber) return false;
        if (*usbDevice)
            node.interfaces.emplace_back(DeviceInterfaceClass::UsbDevice, interfacePath(node.instanceId, kUsbDeviceGuid));
        if (*usbPrint)
            node.interfaces.emplace_back(DeviceInterfaceClass::UsbPrint, interfacePath(node.instanceId, kUsbPrintGuid));
        if (*portNumber >= 0) setPortNumber(node.instanceId, static_cast<std::uint32_t>(*portNumber));
        addNode(std::move(node), -1);
        return true;
    }

    // A serial port device; a Bluetooth one has the remote address near the
    // end of its instance id.
    bool readComPort(const tk::XmlElement& e) {
        SimDevNode node;
        node.instanceId = e.attributeOr(L"instance", L"");
        if (node.instanceId.empty()) return ctx_.fail(L"<comport> needs an instance");
        node.description = e.attributeOr(L"description", L"Standard Serial over Bluetooth link");
        node.driverKey = L"{4d36e978-e325-11ce-bfc1-08002be10318}\\" + zeroPadded(++counter_, 4);
        auto hasKey = ctx_.flag(e, L"key", true);
        if (!hasKey) return false;
        node.hasDeviceKey = *hasKey;
        if (const auto* port = e.attribute(L"portname")) node.deviceKeyValues[L"portname"] = *port;
        node.interfaces.emplace_back(DeviceInterfaceClass::ComPort,
                                     e.attributeOr(L"path", interfacePath(node.instanceId, kComPortGuid)));
        addNode(std::move(node), -1);
        return true;
    }

    ScenarioContext& ctx_;
    SimDevicesState& d_;
    int counter_ = 0;
};

}  // namespace

bool readDevicesSection(ScenarioContext& ctx, const tk::XmlElement& e) {
    std::lock_guard lock(ctx.machine.mutex);
    return DevicesReader(ctx).read(e);
}

bool plugUsbDevice(ScenarioContext& ctx, const std::wstring& hubName, int port, const tk::XmlElement& e,
                   std::wstring& usbPath) {
    std::lock_guard lock(ctx.machine.mutex);
    return DevicesReader(ctx).plug(hubName, port, e, usbPath);
}

}  // namespace pos::sim

// The <ports> section of a scenario file: the devices raw output can open,
// how each printer answers status requests, the serial ports' default
// configurations and the network printers the runner plays.
//
//   <ports>
//     <device path="\\?\usb#vid_0485&amp;pid_0055#1#{28d78fad-...}"/>
//     <device path="LPT1:" stall="true"/>           never takes a byte
//     <device path="\\.\COM3" accept="8"/>          takes at most 8 bytes a write
//     <device path="\\.\COM4" openerror="5"/>       CreateFileW fails with 5
//     <device path="\\.\COM5" status="cover-open"/>  answers status requests so
//     <device path="\\.\COM6" status="ready" answerdelay="2500"/>  ... 2.5 s late
//     <netprinter port="IP_127.0.0.1" status="paper-end"/>  a network printer
//     <netprinter address="192.168.1.50" tcpport="9100" name="RX-POS80" status="ready"/>
//                                                   a printer on the simulated LAN; its SNMP
//                                                   name in UTF-8, or namehex="52 58 1B ..." as bytes
//     <adapter address="192.168.1.20" prefix="24" up="true" type="ethernet"/>
//                                                   type: ethernet (the default), wifi,
//                                                   loopback, tunnel, ppp, mobile, other
//     <host name="counter-printer" address="192.168.1.50"/>   a name the resolver knows
//     <commconfig name="COM3" baud="9600" bytesize="8" parity="0" stopbits="0" flags="0x1"/>
//   </ports>
// A status is one of ready (the default), cover-open, paper-end,
// paper-near-end, offline, silent or garbage; the delay is in milliseconds
// (virtual time for devices, real time for network printers).
#include <optional>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "platform/sim/scenario_sections.h"
#include "platform/sim/sim_device_setup_descriptors.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

bool readAnswers(ScenarioContext& ctx, const tk::XmlElement& e, SimPrinterAnswers& out) {
    const std::wstring status = e.attributeOr(L"status", L"ready");
    const auto condition = simConditionNamed(status);
    if (!condition) return ctx.fail(L"unknown printer status \"" + status + L"\"");
    auto delay = ctx.integer(e, L"answerdelay", 0);
    if (!delay) return false;
    if (*delay < 0 || *delay > 600000) return ctx.fail(L"answerdelay out of range");
    out.condition = *condition;
    out.delayMs = static_cast<std::uint32_t>(*delay);
    return true;
}

// A dotted IPv4 address of exactly four decimal parts, in network byte order.
std::optional<std::uint32_t> dottedAddress(const std::wstring& text) {
    std::uint32_t parts[4] = {};
    std::size_t part = 0;
    std::size_t digits = 0;
    for (wchar_t c : text) {
        if (c == L'.') {
            if (digits == 0 || ++part > 3) return std::nullopt;
            digits = 0;
        } else if (c >= L'0' && c <= L'9' && digits < 3) {
            parts[part] = parts[part] * 10 + static_cast<std::uint32_t>(c - L'0');
            if (parts[part] > 255) return std::nullopt;
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (part != 3 || digits == 0) return std::nullopt;
    std::uint32_t ipv4 = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&ipv4);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(parts[i]);
    return ipv4;
}

bool readAddress(ScenarioContext& ctx, const tk::XmlElement& e, const wchar_t* element, std::uint32_t& out) {
    const std::wstring text = e.attributeOr(L"address", L"");
    const auto a = dottedAddress(text);
    if (!a) return ctx.fail(std::wstring(L"<") + element + L"> needs a dotted address, not \"" + text + L"\"");
    out = *a;
    return true;
}

std::optional<AdapterKind> adapterKindNamed(std::wstring_view name) {
    static constexpr std::pair<std::wstring_view, AdapterKind> kKinds[] = {
        {L"ethernet", AdapterKind::Ethernet}, {L"wifi", AdapterKind::WiFi},     {L"loopback", AdapterKind::Loopback},
        {L"tunnel", AdapterKind::Tunnel},     {L"ppp", AdapterKind::Ppp},       {L"mobile", AdapterKind::MobileBroadband},
        {L"other", AdapterKind::Other}};
    for (const auto& [n, kind] : kKinds)
        if (n == name) return kind;
    return std::nullopt;
}

bool readAdapter(ScenarioContext& ctx, const tk::XmlElement& e) {
    Ipv4Adapter a;
    if (!readAddress(ctx, e, L"adapter", a.address)) return false;
    auto prefix = ctx.integer(e, L"prefix", 24);
    auto up = ctx.flag(e, L"up", true);
    auto loopback = ctx.flag(e, L"loopback", false);  // the older form of type="loopback"
    if (!prefix || !up || !loopback) return false;
    if (*prefix < 0 || *prefix > 32) return ctx.fail(L"<adapter> prefix out of range");
    const std::wstring type = e.attributeOr(L"type", *loopback ? L"loopback" : L"ethernet");
    const auto kind = adapterKindNamed(type);
    if (!kind) return ctx.fail(L"unknown <adapter> type \"" + type + L"\"");
    a.prefixLength = static_cast<std::uint8_t>(*prefix);
    a.up = *up;
    a.kind = *kind;
    std::lock_guard lock(ctx.machine.mutex);
    ctx.machine.deviceIo.adapters.push_back(a);
    return true;
}

bool readHostName(ScenarioContext& ctx, const tk::XmlElement& e) {
    SimHostName h;
    h.name = e.attributeOr(L"name", L"");
    if (h.name.empty()) return ctx.fail(L"<host> needs a name");
    if (!readAddress(ctx, e, L"host", h.address)) return false;
    std::lock_guard lock(ctx.machine.mutex);
    ctx.machine.deviceIo.hostNames.push_back(std::move(h));
    return true;
}

bool readNetworkPrinter(ScenarioContext& ctx, const tk::XmlElement& e) {
    SimNetworkPrinter p;
    p.portName = e.attributeOr(L"port", L"");
    if (e.attribute(L"address")) {
        std::uint32_t a = 0;
        if (!readAddress(ctx, e, L"netprinter", a)) return false;
        p.address = a;
        auto tcpPort = ctx.integer(e, L"tcpport", 9100);
        if (!tcpPort) return false;
        if (*tcpPort < 1 || *tcpPort > 65535) return ctx.fail(L"<netprinter> tcpport out of range");
        p.tcpPort = static_cast<std::uint16_t>(*tcpPort);
        if (const auto* hex = e.attribute(L"namehex")) {
            const auto bytes = usbdesc::parseHex(*hex);
            if (!bytes) return ctx.fail(L"<netprinter> namehex is not hex bytes");
            p.snmpName.assign(bytes->begin(), bytes->end());
        } else {
            p.snmpName = wideToUtf8(e.attributeOr(L"name", L""));
        }
    }
    if (p.portName.empty() && !p.address) return ctx.fail(L"<netprinter> needs a port or an address");
    if (!readAnswers(ctx, e, p.answers)) return false;
    std::lock_guard lock(ctx.machine.mutex);
    ctx.machine.deviceIo.networkPrinters.push_back(std::move(p));
    return true;
}

bool readDevice(ScenarioContext& ctx, const tk::XmlElement& e) {
    SimRawDevice d;
    d.path = e.attributeOr(L"path", L"");
    if (d.path.empty()) return ctx.fail(L"<device> needs a path");
    auto openError = ctx.integer(e, L"openerror", 0);
    auto stall = ctx.flag(e, L"stall", false);
    if (!openError || !stall) return false;
    if (*openError < 0 || *openError > 0xFFFFFFFFLL) return ctx.fail(L"openerror out of range");
    d.openError = static_cast<Win32Error>(*openError);
    d.stall = *stall;
    if (!readAnswers(ctx, e, d.answers)) return false;
    if (e.attribute(L"accept")) {
        auto accept = ctx.integer(e, L"accept", 0);
        if (!accept) return false;
        if (*accept < 0 || *accept > 0xFFFFFFFFLL) return ctx.fail(L"accept out of range");
        d.takeAtMost = static_cast<std::uint32_t>(*accept);
    }
    std::lock_guard lock(ctx.machine.mutex);
    if (ctx.machine.deviceIo.find(d.path)) return ctx.fail(L"device \"" + d.path + L"\" listed twice");
    ctx.machine.deviceIo.devices.push_back(std::move(d));
    return true;
}

bool readCommConfig(ScenarioContext& ctx, const tk::XmlElement& e) {
    SimSerialDefault s;
    s.name = e.attributeOr(L"name", L"");
    if (s.name.empty()) return ctx.fail(L"<commconfig> needs a name");
    auto baud = ctx.integer(e, L"baud", 9600);
    auto byteSize = ctx.integer(e, L"bytesize", 8);
    auto parity = ctx.integer(e, L"parity", 0);
    auto stopBits = ctx.integer(e, L"stopbits", 0);
    auto flags = ctx.integer(e, L"flags", 1);
    if (!baud || !byteSize || !parity || !stopBits || !flags) return false;
    if (*baud < 0 || *baud > 0xFFFFFFFFLL || *flags < 0 || *flags > 0xFFFFFFFFLL || *byteSize < 0 ||
        *byteSize > 255 || *parity < 0 || *parity > 255 || *stopBits < 0 || *stopBits > 255)
        return ctx.fail(L"<commconfig name=\"" + s.name + L"\"> has a value out of range");
    s.config.baudRate = static_cast<std::uint32_t>(*baud);
    s.config.flags = static_cast<std::uint32_t>(*flags);
    s.config.byteSize = static_cast<std::uint8_t>(*byteSize);
    s.config.parity = static_cast<std::uint8_t>(*parity);
    s.config.stopBits = static_cast<std::uint8_t>(*stopBits);
    std::lock_guard lock(ctx.machine.mutex);
    ctx.machine.deviceIo.serialDefaults.push_back(std::move(s));
    return true;
}

}  // namespace

bool readPortsSection(ScenarioContext& ctx, const tk::XmlElement& e) {
    for (const auto& child : e.children) {
        if (child.is(L"device")) {
            if (!readDevice(ctx, child)) return false;
        } else if (child.is(L"commconfig")) {
            if (!readCommConfig(ctx, child)) return false;
        } else if (child.is(L"netprinter")) {
            if (!readNetworkPrinter(ctx, child)) return false;
        } else if (child.is(L"adapter")) {
            if (!readAdapter(ctx, child)) return false;
        } else if (child.is(L"host")) {
            if (!readHostName(ctx, child)) return false;
        } else {
            return ctx.fail(L"unexpected <" + child.name +
                            L">, expected <device>, <commconfig>, <netprinter>, <adapter> or <host>");
        }
    }
    return true;
}

}  // namespace pos::sim

// The <spoolerports> section of a scenario file: the spooler's ports in
// enumeration order.
//
//   <spoolerports>
//     <port name="LPT1:"/>                                   (monitor, description: "Local Port")
//     <port name="COM1:" configure="1223"/>                  (what its configuration dialog returns)
//     <port name="IP_192.168.1.100" address="192.168.1.100" tcpport="9100"/>
//   </spoolerports>
//
// A port with an address is a Standard TCP/IP port whose monitor keeps that
// record; monitor and description then default to "Standard TCP/IP Port".
#include "platform/sim/scenario_sections.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {

bool readSpoolerportsSection(ScenarioContext& ctx, const tk::XmlElement& e) {
    std::lock_guard lock(ctx.machine.mutex);
    auto& state = ctx.machine.spoolerPorts;
    for (const auto& p : e.children) {
        if (!p.is(L"port")) return ctx.fail(L"unexpected <" + p.name + L">, expected <port>");
        PortInfo2 info;
        info.name = p.attributeOr(L"name", L"");
        if (info.name.empty()) return ctx.fail(L"<port> needs a name");
        const std::wstring* address = p.attribute(L"address");
        const wchar_t* defaultKind = address ? kTcpMonitorName : L"Local Port";
        info.monitor = p.attributeOr(L"monitor", defaultKind);
        info.description = p.attributeOr(L"description", defaultKind);
        auto type = ctx.integer(p, L"type", address ? 3 : 1);
        auto tcpPort = ctx.integer(p, L"tcpport", 9100);
        auto configure = ctx.integer(p, L"configure", 0);
        if (!type || !tcpPort || !configure) return false;
        info.type = static_cast<std::uint32_t>(*type);
        if (address) {
            PortData1 record;
            record.portName = info.name;
            record.hostAddress = *address;
            record.ipAddress = address->size() <= PortData1::kIpAddressChars ? *address : L"";
            record.portNumber = static_cast<std::uint32_t>(*tcpPort);
            state.tcpRecords[info.name] = record;
        }
        if (*configure != 0) state.configureResults[info.name] = static_cast<Win32Error>(*configure);
        state.ports.push_back(std::move(info));
    }
    return true;
}

}  // namespace pos::sim

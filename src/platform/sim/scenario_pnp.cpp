// The <pnp> section of a scenario file: the devices the plug-and-play
// installer can update, by hardware id.
//   <device hardwareid="USBPRINT\MQ-TSPL-7319"/>
#include "platform/sim/scenario_sections.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {

bool readPnpSection(ScenarioContext& ctx, const tk::XmlElement& e) {
    for (const auto& d : e.children) {
        if (!d.is(L"device")) return ctx.fail(L"unexpected <" + d.name + L">, expected <device>");
        const std::wstring id = d.attributeOr(L"hardwareid", L"");
        if (id.empty()) return ctx.fail(L"<device> needs a hardwareid");
        ctx.machine.pnp.presentHardwareIds.push_back(id);
    }
    return true;
}

}  // namespace pos::sim

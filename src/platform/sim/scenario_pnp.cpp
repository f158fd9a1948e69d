// The <pnp> section of a scenario file.
#include "platform/sim/scenario_sections.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {

bool readPnpSection(ScenarioContext& ctx, const tk::XmlElement& e) {
    if (!e.children.empty()) return ctx.fail(L"this section takes no elements yet");
    return true;
}

}  // namespace pos::sim

// The <programs> section of a scenario file: what the outside programs do.
//   <program kind="printui-install" exit="0" effect="0"/>
// kind: printui-install, printui-properties, printui-preferences,
// printui-testpage, certutil-addstore, devcon-install, devcon-remove.
// effect="0" makes the program run and end without doing its work (an
// install that registers nothing); exit is its exit code. Without a rule a
// program does its work when its inputs are there and returns 0.
#include "base/text.h"
#include "platform/sim/scenario_sections.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_shell.h"

namespace pos::sim {

bool readProgramsSection(ScenarioContext& ctx, const tk::XmlElement& e) {
    static const SimProgramKind kKinds[] = {
        SimProgramKind::PrintUiInstall,   SimProgramKind::PrintUiProperties, SimProgramKind::PrintUiPreferences,
        SimProgramKind::PrintUiTestPage,  SimProgramKind::CertUtilAddStore,  SimProgramKind::DevconInstall,
        SimProgramKind::DevconRemove};
    for (const auto& p : e.children) {
        if (!p.is(L"program")) return ctx.fail(L"unexpected <" + p.name + L">, expected <program>");
        const std::wstring kindName = p.attributeOr(L"kind", L"");
        SimProgramRule rule;
        bool known = false;
        for (const auto kind : kKinds)
            if (equalsNoCase(kindName, programKindName(kind))) {
                rule.kind = kind;
                known = true;
            }
        if (!known) return ctx.fail(L"unknown program kind \"" + kindName + L"\"");
        auto exitCode = ctx.integer(p, L"exit", 0);
        auto effect = ctx.flag(p, L"effect", true);
        if (!exitCode || !effect) return false;
        rule.exitCode = static_cast<std::uint32_t>(*exitCode);
        rule.effect = *effect;
        ctx.machine.shell.rules.push_back(rule);
    }
    return true;
}

}  // namespace pos::sim

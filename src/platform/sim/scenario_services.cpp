// The <services> section of a scenario file:
//
//   <services admin="true">
//     <service name="Spooler" display="Print Spooler" state="running"
//              stopdelay="1000" startdelay="1000" waithint="2000" checkpointstep="500"
//              stophangs="false" starthangs="false" stoperror="0" starterror="0"/>
//     <service name="Fax" state="running" dependson="Spooler"/>
//   </services>
//
// state is stopped, startpending, stoppending or running; a pending state
// begins its transition at the first look. A <service> element replaces the
// machine's service of that name (the default machine has a running
// "Spooler").
#include <algorithm>

#include "base/text.h"
#include "platform/sim/scenario_sections.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

// Matches the four state names case-insensitively. Anything else gives nothing, which readService
// reports.
std::optional<std::uint32_t> parseState(const std::wstring& text) {
    static const std::pair<const wchar_t*, std::uint32_t> kStates[] = {
        {L"stopped", svc::kStopped}, {L"startpending", svc::kStartPending},
        {L"stoppending", svc::kStopPending}, {L"running", svc::kRunning}};
    for (const auto& [name, value] : kStates)
        if (equalsNoCase(text, name)) return value;
    return std::nullopt;
}

// name is required, display defaults to the name, and state defaults to running.
bool readService(ScenarioContext& ctx, const tk::XmlElement& e) {
    SimService s;
    s.name = e.attributeOr(L"name", L"");
    if (s.name.empty()) return ctx.fail(L"<service> needs a name");
    s.displayName = e.attributeOr(L"display", s.name);
    const std::wstring stateText = e.attributeOr(L"state", L"running");
    const auto state = parseState(stateText);
    if (!state) return ctx.fail(L"unknown service state \"" + stateText + L"\"");
    s.state = *state;
    const std::wstring deps = e.attributeOr(L"dependson", L"");
    // dependson is split at ';' and empty pieces are dropped, so "A;;B;" gives A and B. Empty text
    // gives no dependencies.
    for (size_t start = 0; start < deps.size();) {
        const size_t end = std::min(deps.find(L';', start), deps.size());
        if (end > start) s.dependsOn.push_back(deps.substr(start, end - start));
        start = end + 1;
    }
    // The timing fields fall back to a fresh SimService's own values, and the hang flags and
    // errors fall back to false and 0. All of them are checked before any is assigned.
    auto stopDelay = ctx.integer(e, L"stopdelay", s.stopDelay);
    auto startDelay = ctx.integer(e, L"startdelay", s.startDelay);
    auto waitHint = ctx.integer(e, L"waithint", s.waitHint);
    auto step = ctx.integer(e, L"checkpointstep", s.checkPointStep);
    auto stopHangs = ctx.flag(e, L"stophangs", false);
    auto startHangs = ctx.flag(e, L"starthangs", false);
    auto stopError = ctx.integer(e, L"stoperror", 0);
    auto startError = ctx.integer(e, L"starterror", 0);
    if (!stopDelay || !startDelay || !waitHint || !step || !stopHangs || !startHangs || !stopError || !startError)
        return false;
    s.stopDelay = static_cast<std::uint32_t>(*stopDelay);
    s.startDelay = static_cast<std::uint32_t>(*startDelay);
    s.waitHint = static_cast<std::uint32_t>(*waitHint);
    s.checkPointStep = static_cast<std::uint32_t>(*step);
    s.stopHangs = *stopHangs;
    s.startHangs = *startHangs;
    s.stopError = static_cast<Win32Error>(*stopError);
    s.startError = static_cast<Win32Error>(*startError);
    auto& list = ctx.machine.services.services;
    // A service whose name matches case-insensitively is replaced as a whole. Attributes left out
    // therefore take these defaults, not the previous service's values.
    const auto same = std::find_if(list.begin(), list.end(),
                                   [&](const SimService& other) { return equalsNoCase(other.name, s.name); });
    if (same != list.end())
        *same = std::move(s);
    else
        list.push_back(std::move(s));
    return true;
}

}  // namespace

bool readServicesSection(ScenarioContext& ctx, const tk::XmlElement& e) {
    // admin is applied before the services are read. The first bad <service> stops the section,
    // leaving the services already read in place.
    auto admin = ctx.flag(e, L"admin", ctx.machine.services.admin);
    if (!admin) return false;
    ctx.machine.services.admin = *admin;
    for (const auto& child : e.children) {
        if (!child.is(L"service")) return ctx.fail(L"unexpected <" + child.name + L">, expected <service>");
        if (!readService(ctx, child)) return false;
    }
    return true;
}

}  // namespace pos::sim

// The scenario writer's frame and its small sections: the system, the clock,
// the registry, the resources and the failures still to come.
#include "platform/sim/scenario_writer.h"

#include "base/text.h"
#include "platform/sim/scenario_writer_sections.h"
#include "platform/sim/scenario_xml_out.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

// Missing, and any value the switch does not name, falls through to "missing".
const wchar_t* protectedPrintName(SimProtectedPrint answer) {
    switch (answer) {
        case SimProtectedPrint::Off: return L"off";
        case SimProtectedPrint::On: return L"on";
        case SimProtectedPrint::Unreadable: return L"unreadable";
        case SimProtectedPrint::Missing: break;
    }
    return L"missing";
}

// Pads with leading zeros up to the width and never trims: 7 gives "07", 7 with width 3 gives
// "007", and 123 with width 2 stays "123".
std::wstring twoDigits(unsigned v, int width = 2) {
    std::wstring s = decimal(v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), L'0');
    return s;
}

// The version goes as "major.minor", so 10 and 0 give "10.0". The two call-failure switches go as
// flags, "1" or "0".
void writeOs(ScenarioXmlOut& out, const SimOs& os) {
    out.open(L"os")
        .attr(L"architecture", os.nativeArchitecture)
        .attr(L"version", decimal(os.major) + L"." + decimal(os.minor))
        .attr(L"build", os.build)
        .attr(L"uilanguage", os.uiLanguage)
        .attr(L"servicepack", os.servicePack)
        .attr(L"programfolder", os.programFolder)
        .attr(L"protectedprint", protectedPrintName(os.protectedPrint))
        .flag(L"wow64callfails", os.wow64CallFails)
        .flag(L"versioncallfails", os.versionCallFails);
    out.close();
}

void writeClock(ScenarioXmlOut& out, SimMachine& m) {
    // The local time now, at the tick now: the clock runs on from here.
    const LocalTime t = m.platform().clock.localTime();
    // The time reads year-month-day hour:minute:second.milliseconds, with every part zero-padded
    // and the milliseconds to three digits, so 7 ms shows as "007".
    out.open(L"clock")
        .attr(L"tick", m.clock.tick)
        .attr(L"time", twoDigits(t.year, 4) + L"-" + twoDigits(t.month) + L"-" + twoDigits(t.day) + L" " +
                           twoDigits(t.hour) + L":" + twoDigits(t.minute) + L":" + twoDigits(t.second) + L"." +
                           twoDigits(t.milliseconds, 3));
    out.close();
}

// An empty registry writes nothing at all. Values are keyed by their lower-case name; the name
// written is the cased one from valueNames when there is one, otherwise the lower-case key. A view
// of 0 is left out.
void writeRegistry(ScenarioXmlOut& out, const std::vector<SimRegKey>& keys) {
    if (keys.empty()) return;
    out.open(L"registry");
    for (const auto& key : keys) {
        out.open(L"key").attr(L"path", key.path);
        if (key.view != 0) out.attr(L"view", static_cast<std::uint64_t>(key.view));
        for (const auto& [lower, value] : key.values) {
            const auto shown = key.valueNames.find(lower);
            out.open(L"value").attr(L"name", shown != key.valueNames.end() ? shown->second : lower);
            // A DWORD goes as its number, an expand string as expand_sz, and every other type as
            // sz with its text.
            if (value.type == RegValueType::Dword)
                out.attr(L"type", L"dword").attr(L"data", value.number);
            else
                out.attr(L"type", value.type == RegValueType::ExpandString ? L"expand_sz" : L"sz").attr(L"data", value.text);
            out.close();
        }
        out.close();
    }
    out.close();
}

// When the scenario loaded a resource from a file, found by its id and type together, the resource
// is written as that file's name instead of its bytes. Otherwise non-empty bytes go as hex, and a
// resource with neither gets only its id and type.
void writeResources(ScenarioXmlOut& out, const SimMachine& m) {
    for (const auto& r : m.resources) {
        out.open(L"resource").attr(L"id", static_cast<std::uint64_t>(r.id)).attr(L"type", r.type);
        const auto file = m.scenario.resourceFiles.find({r.id, r.type});
        if (file != m.scenario.resourceFiles.end())
            out.attr(L"file", utf8ToWide(file->second));
        else if (!r.bytes.empty())
            out.attr(L"hex", hexText(r.bytes));
        out.close();
    }
}

// Rules with nothing left (remaining 0) are dropped, and the faults element is opened only at the
// first rule kept, so no kept rule means no element. A negative count is written without times,
// and skip is written only when it is above zero.
void writeFaults(ScenarioXmlOut& out, const std::vector<FaultRule>& rules) {
    bool any = false;
    for (const auto& rule : rules) {
        if (rule.remaining == 0) continue;
        if (!any) out.open(L"faults");
        any = true;
        out.open(L"fail").attr(L"op", rule.operation);
        if (!rule.subject.empty()) out.attr(L"subject", rule.subject);
        out.attr(L"error", rule.error);
        if (rule.remaining > 0) out.attr(L"times", static_cast<std::uint64_t>(rule.remaining));
        if (rule.skip > 0) out.attr(L"skip", static_cast<std::uint64_t>(rule.skip));
        out.close();
    }
    if (any) out.close();
}

}  // namespace

// The machine's lock is held for the whole walk, so every section sees one state. The services
// section also moves service transitions on to the current tick while it writes.
std::string writeScenario(SimMachine& m) {
    std::lock_guard lock(m.mutex);
    ScenarioXmlOut out;
    out.open(L"machine");
    writeOs(out, m.os);
    writeClock(out, m);
    writeRegistry(out, m.registry);
    writeResources(out, m);
    writeSpoolerSection(out, m);
    writeSpoolerPortsSection(out, m);
    writeServicesSection(out, m);
    // The hardware first: the plug-and-play devices and the files follow it
    // as the scenario order has them.
    for (const auto& section : m.scenario.hardwareSections)
        if (section.is(L"devices")) out.element(section);
    writePnpSection(out, m);
    writeFilesSection(out, m);
    for (const auto& section : m.scenario.hardwareSections)
        if (!section.is(L"devices")) out.element(section);
    writeProgramsSection(out, m);
    writeFaults(out, m.faults.rules());
    out.close();
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + out.utf8();
}

}  // namespace pos::sim

#include "platform/sim/scenario_file.h"

#include "base/text.h"
#include "platform/sim/scenario_sections.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

using SectionReader = bool (*)(ScenarioContext&, const tk::XmlElement&);

struct Section {
    const wchar_t* name;
    SectionReader read;
};

constexpr Section kSections[] = {
    {L"os", readOsSection},
    {L"clock", readClockSection},
    {L"registry", readRegistrySection},
    {L"resource", readResourceSection},
    {L"faults", readFaultsSection},
    {L"spooler", readSpoolerSection},
    {L"spoolerports", readSpoolerportsSection},
    {L"services", readServicesSection},
    {L"devices", readDevicesSection},
    {L"pnp", readPnpSection},
    {L"files", readFilesSection},
    {L"ports", readPortsSection},
    {L"programs", readProgramsSection},
    {L"bluetooth", readBluetoothSection},
};

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

bool loadScenario(SimMachine& machine, std::string_view xml, const std::string& baseFolder, std::wstring& error) {
    auto doc = tk::parseXml(xml);
    if (!doc.ok) {
        error = L"scenario is not well-formed XML: " + doc.error + L" (byte " + decimal(doc.offset) + L")";
        return false;
    }
    if (!doc.root.is(L"machine")) {
        error = L"scenario root element must be <machine>, not <" + doc.root.name + L">";
        return false;
    }
    ScenarioContext ctx{machine, baseFolder, {}};
    for (const auto& child : doc.root.children) {
        const Section* section = nullptr;
        for (const auto& s : kSections)
            if (child.is(s.name)) section = &s;
        if (!section) {
            error = L"unknown scenario section <" + child.name + L">";
            return false;
        }
        if (!section->read(ctx, child)) {
            error = L"<" + child.name + L">: " + ctx.error;
            return false;
        }
        // The program reads these parts and never changes them: a saved
        // machine writes them back as they came.
        if (child.is(L"devices") || child.is(L"ports") || child.is(L"bluetooth"))
            machine.scenario.hardwareSections.push_back(child);
    }
    return true;
}

bool loadScenarioFile(SimMachine& machine, const std::string& path, std::wstring& error) {
    const auto text = readWholeFile(path);
    if (!text) {
        error = L"cannot read scenario file " + utf8ToWide(path);
        return false;
    }
    return loadScenario(machine, *text, folderOf(path), error);
}

}  // namespace pos::sim

/*
 * Writes the sections of the machine that the program changes, each as one element built with
 * ScenarioXmlOut from the machine's current state. writeScenario calls each writer with the
 * machine's lock held, and each appends its element at the current depth. The spooler ports,
 * plug-and-play, files and programs sections write nothing when their lists are empty, while the
 * spooler and services sections are always written. Several attributes are written only when they
 * differ from a fixed value: a folder's userwritable only when it is not admin-only, and a file's
 * readonly only when it is set.
 */
#include "platform/sim/scenario_writer_sections.h"

#include <algorithm>

#include "base/text.h"
#include "platform/sim/scenario_xml_out.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_service_control.h"
#include "platform/sim/sim_shell.h"

namespace pos::sim {
namespace {

// Present, and any value the switch does not name, comes out as "present".
const wchar_t* inboxName(SimSpoolerState::InboxDriver inbox) {
    switch (inbox) {
        case SimSpoolerState::InboxDriver::Missing: return L"missing";
        case SimSpoolerState::InboxDriver::Refused: return L"refused";
        case SimSpoolerState::InboxDriver::Present: break;
    }
    return L"present";
}

// Puts ";" between items: {"a","b"} gives "a;b", and an empty list gives an empty string.
std::wstring joined(const std::vector<std::wstring>& items) {
    std::wstring out;
    for (const auto& item : items) out += (out.empty() ? L"" : L";") + item;
    return out;
}

// Printable text that reads back byte for byte; anything else goes as hex.
bool plainText(const std::vector<std::uint8_t>& bytes) {
    // Only printable ASCII, tab, line feed and carriage return pass. An empty vector also passes,
    // because all_of holds when there are no elements.
    return std::all_of(bytes.begin(), bytes.end(),
                       [](std::uint8_t b) { return (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\n' || b == '\r'; });
}

}  // namespace

// The children go in the order environments, packages, drivers, printers, monitors, and each kind
// keeps the order of its own list.
void writeSpoolerSection(ScenarioXmlOut& out, SimMachine& m) {
    const SimSpoolerState& s = m.spooler;
    out.open(L"spooler")
        .flag(L"admin", s.admin)
        .flag(L"packagefunction", s.packageFunction)
        .flag(L"defaultexport", s.defaultExport)
        .attr(L"default", s.defaultPrinter)
        .attr(L"inbox", inboxName(s.inboxDriver));
    for (const auto& env : s.environments) {
        out.open(L"environment").attr(L"name", env.name).attr(L"directory", env.directory);
        for (const auto& file : env.files) out.open(L"file").attr(L"name", file).close();
        out.close();
    }
    // The packages first: a driver's INF puts its package in the store
    // when it loads, and the order of the store is kept.
    for (const auto& inf : s.packages) out.open(L"package").attr(L"inf", inf).close();
    for (const auto& d : s.drivers) {
        out.open(L"driver")
            .attr(L"name", d.name)
            .attr(L"environment", d.environment)
            .attr(L"version", d.version)
            .attr(L"driverpath", d.driverPath)
            .attr(L"datafile", d.dataFile)
            .attr(L"configfile", d.configFile)
            .attr(L"helpfile", d.helpFile)
            .attr(L"dependentfiles", joined(d.dependentFiles))
            .attr(L"monitor", d.monitorName)
            .attr(L"provider", d.provider)
            .attr(L"mfg", d.mfgName)
            .attr(L"hardwareid", d.hardwareId)
            .attr(L"processor", d.printProcessor)
            .attr(L"inf", d.infPath);
        out.close();
    }
    for (const auto& p : s.printers) {
        out.open(L"printer")
            .attr(L"name", p.printerName)
            .attr(L"driver", p.driverName)
            .attr(L"port", p.portName)
            .attr(L"processor", p.printProcessor)
            .attr(L"datatype", p.dataType)
            .attr(L"share", p.shareName)
            .attr(L"comment", p.comment)
            .attr(L"location", p.location)
            .attr(L"attributes", p.attributes);
        // A printer for which serverQueueDeleted reports true carries serverqueue="deleted"; no
        // other printer carries a serverqueue attribute.
        if (serverQueueDeleted(s, p.printerName)) out.attr(L"serverqueue", L"deleted");
        out.close();
    }
    for (const auto& mon : s.monitors)
        out.open(L"monitor").attr(L"name", mon.name).attr(L"environment", mon.environment).attr(L"dll", mon.dllName).close();
    out.close();
}

// There is no element at all when there are no ports. Monitor, description and type are always
// written, so the reader's defaults never apply on reading back. Address and tcpport go only for
// ports with a TCP/IP record, and the reader rebuilds that record's other fields from them.
// Configure goes only for ports with a recorded answer.
void writeSpoolerPortsSection(ScenarioXmlOut& out, SimMachine& m) {
    const SimSpoolerPortsState& s = m.spoolerPorts;
    if (s.ports.empty()) return;
    out.open(L"spoolerports");
    for (const auto& p : s.ports) {
        out.open(L"port").attr(L"name", p.name).attr(L"monitor", p.monitor).attr(L"description", p.description)
            .attr(L"type", p.type);
        if (const auto tcp = s.tcpRecords.find(p.name); tcp != s.tcpRecords.end())
            out.attr(L"address", tcp->second.hostAddress).attr(L"tcpport", tcp->second.portNumber);
        if (const auto answer = s.configureResults.find(p.name); answer != s.configureResults.end())
            out.attr(L"configure", answer->second);
        out.close();
    }
    out.close();
}

// Unlike the optional sections, this one is written even with no services, so the admin flag
// always appears.
void writeServicesSection(ScenarioXmlOut& out, SimMachine& m) {
    out.open(L"services").flag(L"admin", m.services.admin);
    for (auto& s : m.services.services) {
        // A transition that ended by now is written as its end; one still
        // running starts again at the first look after loading.
        advanceService(s, m.clock.tick);
        out.open(L"service")
            .attr(L"name", s.name)
            .attr(L"display", s.displayName)
            .attr(L"state", serviceStateName(s.state))
            .attr(L"dependson", joined(s.dependsOn))
            .attr(L"stopdelay", s.stopDelay)
            .attr(L"startdelay", s.startDelay)
            .attr(L"waithint", s.waitHint)
            .attr(L"checkpointstep", s.checkPointStep)
            .flag(L"stophangs", s.stopHangs)
            .flag(L"starthangs", s.startHangs)
            .attr(L"stoperror", s.stopError)
            .attr(L"starterror", s.startError);
        out.close();
    }
    out.close();
}

// Nothing is written when no hardware ids are present; otherwise there is one device element for
// each id, in list order.
void writePnpSection(ScenarioXmlOut& out, SimMachine& m) {
    if (m.pnp.presentHardwareIds.empty()) return;
    out.open(L"pnp");
    for (const auto& id : m.pnp.presentHardwareIds) out.open(L"device").attr(L"hardwareid", id).close();
    out.close();
}

void writeFilesSection(ScenarioXmlOut& out, SimMachine& m) {
    if (m.files.nodes.empty()) return;
    out.open(L"files");
    // Keyed by the lower-case path: a folder comes before what is in it.
    for (const auto& [key, node] : m.files.nodes) {
        if (node.directory) {
            out.open(L"folder").attr(L"path", node.path);
            // Only the cases that differ from the fixed value are written: userwritable when the
            // folder is not admin-only, link for a reparse point, and usersread="0" when users may
            // not read.
            if (!node.adminOnly) out.flag(L"userwritable", true);
            if (node.reparsePoint) out.flag(L"link", true);
            if (!node.usersMayRead) out.flag(L"usersread", false);
            out.close();
            continue;
        }
        out.open(L"file").attr(L"path", node.path);
        if (node.readOnly) out.flag(L"readonly", true);
        // A non-empty file whose bytes are all this one filler value goes as its size alone. Other
        // content goes as text when plainText accepts it, and as hex otherwise. An empty file is
        // not filler and passes plainText, so it is written as text="".
        const bool filler = !node.bytes.empty() &&
                            std::all_of(node.bytes.begin(), node.bytes.end(), [](std::uint8_t b) { return b == 0x5A; });
        if (filler)
            out.attr(L"size", node.bytes.size());
        else if (plainText(node.bytes))
            out.attr(L"text", utf8ToWide(std::string(node.bytes.begin(), node.bytes.end())));
        else
            out.attr(L"hex", hexText(node.bytes));
        out.close();
    }
    out.close();
}

// Nothing is written when there are no rules. Each rule goes, in rule order, as its kind's name,
// its exit code and its effect flag.
void writeProgramsSection(ScenarioXmlOut& out, SimMachine& m) {
    if (m.shell.rules.empty()) return;
    out.open(L"programs");
    for (const auto& rule : m.shell.rules)
        out.open(L"program").attr(L"kind", programKindName(rule.kind)).attr(L"exit", rule.exitCode)
            .flag(L"effect", rule.effect).close();
    out.close();
}

}  // namespace pos::sim

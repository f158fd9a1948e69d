// The <spooler> section of a scenario file:
//
//   <spooler admin="true" packagefunction="true" defaultexport="true" default="RX-POS58" inbox="present">
//     <environment name="Windows x64" directory="C:\Windows\system32\spool\DRIVERS\x64">
//       <file name="PAGEPOS58LABELUNI_TY.dll"/>
//     </environment>
//     <driver name="RX-POS58" environment="Windows x64" version="3" inf="C:\...\rxpos58.inf"
//             driverpath="..." datafile="..." configfile="..." helpfile="..." dependentfiles="a.dll;b.pcd"
//             provider="MQ" mfg="Corvalen"/>
//     <printer name="RX-POS58" driver="RX-POS58" port="USB001" processor="WinPrint" attributes="0x40"/>
//     <monitor name="..." environment="..." dll="..."/>
//     <package inf="C:\...\other.inf"/>
//   </spooler>
//
// The four environments exist with their usual directories; an <environment>
// element adds files to one (or a new environment). A driver without an
// environment belongs to the machine's native one (so <os> comes first).
// A driver's INF path also puts its package into the driver store. inbox
// (present, missing, refused) is how the system's ntprint.inf answers a
// driver-store install of its "Generic / Text Only" driver.
#include <algorithm>

#include "base/text.h"
#include "platform/sim/scenario_sections.h"
#include "platform/sim/sim_driver_store.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_spooler.h"

namespace pos::sim {
namespace {

// Splits at ';' and drops empty pieces: "a.dll;;b.pcd;" gives a.dll and b.pcd. Empty text gives an
// empty list, because the first piece has length zero.
std::vector<std::wstring> splitList(const std::wstring& text) {
    std::vector<std::wstring> out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(L';', start), text.size());
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Empty INF paths are ignored. addStorePackage runs on every call, even for an INF already listed,
// while the spooler's package list stays free of case-insensitive duplicates.
void addPackage(SimMachine& m, const std::wstring& inf) {
    if (inf.empty()) return;
    addStorePackage(m, inf);
    for (const auto& p : m.spooler.packages)
        if (equalsNoCase(p, inf)) return;
    m.spooler.packages.push_back(inf);
}

bool readEnvironment(ScenarioContext& ctx, const tk::XmlElement& e) {
    const std::wstring name = e.attributeOr(L"name", L"");
    if (name.empty()) return ctx.fail(L"<environment> needs a name");
    SimDriverEnvironment* env = findEnvironment(ctx.machine, name);
    // A new environment starts with no directory and no files. The pointer to back() stays usable
    // here because nothing else is pushed before this function returns.
    if (!env) {
        ctx.machine.spooler.environments.push_back(SimDriverEnvironment{name, {}, {}});
        env = &ctx.machine.spooler.environments.back();
    }
    // The directory attribute overrides any existing directory, and trailing backslashes are
    // stripped, so "C:\x\\" becomes "C:\x". A new environment without one fails.
    env->directory = e.attributeOr(L"directory", env->directory);
    while (!env->directory.empty() && env->directory.back() == L'\\') env->directory.pop_back();
    if (env->directory.empty()) return ctx.fail(L"environment \"" + name + L"\" needs a directory");
    for (const auto& f : e.children) {
        if (!f.is(L"file")) return ctx.fail(L"unexpected <" + f.name + L"> in <environment>");
        const std::wstring file = f.attributeOr(L"name", L"");
        if (file.empty()) return ctx.fail(L"<file> needs a name");
        // File names are stored lowercased in a set, so names differing only in case collapse into
        // one entry.
        env->files.insert(toLowerAscii(file));
    }
    return true;
}

bool readDriver(ScenarioContext& ctx, const tk::XmlElement& e) {
    DriverInfo8 d;
    d.name = e.attributeOr(L"name", L"");
    if (d.name.empty()) return ctx.fail(L"<driver> needs a name");
    const SimDriverEnvironment* env =
        findEnvironment(ctx.machine, e.attributeOr(L"environment", nativeSpoolerEnvironment(ctx.machine)));
    if (!env) return ctx.fail(L"driver \"" + d.name + L"\": unknown environment");
    auto version = ctx.integer(e, L"version", 3);
    if (!version) return false;
    d.version = static_cast<std::uint32_t>(*version);
    d.environment = env->name;
    // A value without a backslash, including an empty one, is treated as a bare file name and
    // resolved by installedDriverFilePath for this environment and version. A value with a
    // backslash is kept as written. dependentfiles entries follow the same rule.
    auto path = [&](const wchar_t* attr) {
        const std::wstring v = e.attributeOr(attr, L"");
        return v.find(L'\\') == std::wstring::npos ? installedDriverFilePath(*env, d.version, v) : v;
    };
    d.driverPath = path(L"driverpath");
    d.dataFile = path(L"datafile");
    d.configFile = path(L"configfile");
    d.helpFile = path(L"helpfile");
    for (const auto& f : splitList(e.attributeOr(L"dependentfiles", L"")))
        d.dependentFiles.push_back(f.find(L'\\') == std::wstring::npos ? installedDriverFilePath(*env, d.version, f) : f);
    d.monitorName = e.attributeOr(L"monitor", L"");
    d.provider = e.attributeOr(L"provider", L"");
    d.mfgName = e.attributeOr(L"mfg", L"");
    d.hardwareId = e.attributeOr(L"hardwareid", L"");
    d.printProcessor = e.attributeOr(L"processor", L"winprint");
    d.infPath = e.attributeOr(L"inf", L"");
    // A non-empty inf attribute also registers the driver's package, through addPackage.
    addPackage(ctx.machine, d.infPath);
    ctx.machine.spooler.drivers.push_back(std::move(d));
    return true;
}

bool readPrinter(ScenarioContext& ctx, const tk::XmlElement& e) {
    PrinterInfo2 p;
    p.printerName = e.attributeOr(L"name", L"");
    if (p.printerName.empty()) return ctx.fail(L"<printer> needs a name");
    p.driverName = e.attributeOr(L"driver", L"");
    p.portName = e.attributeOr(L"port", L"");
    p.printProcessor = e.attributeOr(L"processor", L"WinPrint");
    p.dataType = e.attributeOr(L"datatype", L"RAW");
    p.shareName = e.attributeOr(L"share", L"");
    p.comment = e.attributeOr(L"comment", L"");
    p.location = e.attributeOr(L"location", L"");
    // attributes defaults to spool::kAttributeLocal and is taken as a plain number.
    auto attributes = ctx.integer(e, L"attributes", spool::kAttributeLocal);
    if (!attributes) return false;
    p.attributes = static_cast<std::uint32_t>(*attributes);
    // A connection ("\\server\queue") whose queue on the server was deleted.
    const std::wstring serverQueue = e.attributeOr(L"serverqueue", L"");
    if (!serverQueue.empty()) {
        // The only accepted serverqueue value is "deleted", and only on a printer whose name
        // isConnectionName accepts. Such a printer is both listed and recorded as having a deleted
        // server queue.
        if (serverQueue != L"deleted" || !isConnectionName(p.printerName))
            return ctx.fail(L"<printer serverqueue> is \"deleted\", on a connection only");
        ctx.machine.spooler.deletedServerQueues.push_back(p.printerName);
    }
    ctx.machine.spooler.printers.push_back(std::move(p));
    return true;
}

}  // namespace

bool readSpoolerSection(ScenarioContext& ctx, const tk::XmlElement& e) {
    auto& s = ctx.machine.spooler;
    // The three flags fall back to the current state and are checked together before any is
    // assigned.
    auto admin = ctx.flag(e, L"admin", s.admin);
    auto package = ctx.flag(e, L"packagefunction", s.packageFunction);
    auto defaultExport = ctx.flag(e, L"defaultexport", s.defaultExport);
    if (!admin || !package || !defaultExport) return false;
    s.admin = *admin;
    s.packageFunction = *package;
    s.defaultExport = *defaultExport;
    s.defaultPrinter = e.attributeOr(L"default", s.defaultPrinter);
    // inbox is lowercased, so its three values match in any letter case, and it defaults to
    // present.
    const std::wstring inbox = toLowerAscii(e.attributeOr(L"inbox", L"present"));
    if (inbox == L"present") s.inboxDriver = SimSpoolerState::InboxDriver::Present;
    else if (inbox == L"missing") s.inboxDriver = SimSpoolerState::InboxDriver::Missing;
    else if (inbox == L"refused") s.inboxDriver = SimSpoolerState::InboxDriver::Refused;
    else return ctx.fail(L"inbox must be present, missing or refused");
    // Children are handled in document order, so a driver naming an added environment must come
    // after that <environment>. A <monitor> needs a name, while its environment and dll default to
    // empty text.
    for (const auto& child : e.children) {
        bool ok = true;
        if (child.is(L"environment")) {
            ok = readEnvironment(ctx, child);
        } else if (child.is(L"driver")) {
            ok = readDriver(ctx, child);
        } else if (child.is(L"printer")) {
            ok = readPrinter(ctx, child);
        } else if (child.is(L"monitor")) {
            const std::wstring name = child.attributeOr(L"name", L"");
            if (name.empty()) return ctx.fail(L"<monitor> needs a name");
            s.monitors.push_back(MonitorInfo2{name, child.attributeOr(L"environment", L""),
                                              child.attributeOr(L"dll", L"")});
        } else if (child.is(L"package")) {
            const std::wstring inf = child.attributeOr(L"inf", L"");
            if (inf.empty()) return ctx.fail(L"<package> needs an inf");
            addPackage(ctx.machine, inf);
        } else {
            return ctx.fail(L"unexpected <" + child.name + L">");
        }
        if (!ok) return false;
    }
    return true;
}

}  // namespace pos::sim

#include "platform/sim/sim_state_text.h"

#include <algorithm>
#include <regex>
#include <set>

#include "base/text.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_service_control.h"

namespace pos::sim {
namespace {

std::wstring quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

std::wstring baseName(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

// FNV-1a over the content: equal files give equal lines.
std::wstring contentHash(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    static const wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring out(16, L'0');
    for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = kDigits[h & 0xF];
    return out;
}

// A time stamp in a name ("...\TSPLDriver.moved-20261213-090503") is when,
// not what.
std::wstring withoutTimeStamps(const std::wstring& text) {
    static const std::wregex kStamp(L"\\d{8}-\\d{6}(-\\d+)?");
    return std::regex_replace(text, kStamp, L"<time>");
}

bool startsWithFolder(const std::wstring& lowerPath, const std::wstring& lowerFolder) {
    return lowerPath.size() > lowerFolder.size() && lowerPath.compare(0, lowerFolder.size(), lowerFolder) == 0 &&
           lowerPath[lowerFolder.size()] == L'\\';
}

std::vector<std::wstring> watchedFolders(SimMachine& m) {
    std::vector<std::wstring> folders = {
        L"c:\\program files (x86)\\corvalen", L"c:\\program files\\corvalen", L"c:\\corvalen",
        toLowerAscii(m.session.programData) + L"\\corvalen",
        toLowerAscii(m.files.windowsFolder) + L"\\system32\\driverstore\\filerepository"};
    for (const auto& env : m.spooler.environments) folders.push_back(toLowerAscii(env.directory));
    return folders;
}

void describeSpooler(SimMachine& m, std::vector<std::wstring>& out) {
    std::vector<std::wstring> lines;
    for (const auto& p : m.spooler.printers)
        lines.push_back(L"printer " + quoted(p.printerName) + L" driver " + quoted(p.driverName) + L" port " +
                        quoted(p.portName) + (p.printerName == m.spooler.defaultPrinter ? L" default" : L"") +
                        (serverQueueDeleted(m.spooler, p.printerName) ? L" (server's queue deleted)" : L""));
    for (const auto& d : m.spooler.drivers) {
        std::wstring line = L"driver " + quoted(d.name) + L" [" + d.environment + L"] version " + decimal(d.version);
        if (!d.infPath.empty()) line += L" inf " + quoted(d.infPath);
        std::wstring files;
        for (const auto* f : {&d.driverPath, &d.dataFile, &d.configFile, &d.helpFile})
            if (!f->empty()) files += L" " + baseName(*f);
        for (const auto& f : d.dependentFiles) files += L" " + baseName(f);
        if (!files.empty()) line += L" files" + files;
        lines.push_back(line);
    }
    for (const auto& inf : m.spooler.packages) lines.push_back(L"package " + quoted(inf));
    for (const auto& mon : m.spooler.monitors)
        lines.push_back(L"monitor " + quoted(mon.name) + L" dll " + quoted(mon.dllName));
    if (!m.spooler.defaultPrinter.empty() &&
        std::none_of(m.spooler.printers.begin(), m.spooler.printers.end(),
                     [&](const PrinterInfo2& p) { return p.printerName == m.spooler.defaultPrinter; }))
        lines.push_back(L"default printer " + quoted(m.spooler.defaultPrinter) + L" (no such printer)");
    for (const auto& p : m.spoolerPorts.ports) {
        std::wstring line = L"port " + quoted(p.name) + L" monitor " + quoted(p.monitor);
        if (const auto tcp = m.spoolerPorts.tcpRecords.find(p.name); tcp != m.spoolerPorts.tcpRecords.end())
            line += L" address " + tcp->second.hostAddress + L":" + decimal(tcp->second.portNumber);
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    out.insert(out.end(), lines.begin(), lines.end());
}

void describeServiceStates(SimMachine& m, std::vector<std::wstring>& out) {
    std::vector<std::wstring> lines;
    for (auto& s : m.services.services) {
        advanceService(s, m.clock.tick);
        lines.push_back(L"service " + s.name + L" " + serviceStateName(s.state));
    }
    std::sort(lines.begin(), lines.end());
    out.insert(out.end(), lines.begin(), lines.end());
}

void describeFiles(SimMachine& m, std::vector<std::wstring>& out) {
    const std::vector<std::wstring> folders = watchedFolders(m);
    for (const auto& [key, node] : m.files.nodes) {
        const std::wstring& nodeKey = key;  // a structured binding is not captured before C++20's clang 16
        const bool watched = std::any_of(folders.begin(), folders.end(),
                                         [&](const std::wstring& f) { return startsWithFolder(nodeKey, f); });
        if (!watched) continue;
        const std::wstring path = withoutTimeStamps(node.path);
        if (node.directory)
            out.push_back(L"folder " + path + (node.adminOnly ? L"" : L" userwritable") + (node.reparsePoint ? L" link" : L""));
        else if (key.size() > 4 && key.compare(key.size() - 4, 4, L".log") == 0)
            out.push_back(L"file " + path + L" (a log)");
        else
            out.push_back(L"file " + path + L" bytes " + decimal(static_cast<std::int64_t>(node.bytes.size())) +
                          L" hash " + contentHash(node.bytes) + (node.readOnly ? L" readonly" : L""));
    }
}

void describeRegistry(SimMachine& m, std::vector<std::wstring>& out) {
    // The program's own keys; the system's keys it only reads.
    for (const auto& key : m.registry) {
        const std::wstring lower = toLowerAscii(key.path);
        if (lower.find(L"corvalen") == std::wstring::npos && lower.find(L"posprintersetup") == std::wstring::npos)
            continue;
        out.push_back(L"registry key " + key.path + (key.view ? L" view " + decimal(key.view) : L""));
        for (const auto& [name, value] : key.values)
            out.push_back(L"  value " + name + L" = " +
                          withoutTimeStamps(value.type == RegValueType::Dword ? decimal(value.number) : value.text));
    }
}

}  // namespace

std::vector<std::wstring> describeMachineState(SimMachine& m) {
    std::lock_guard lock(m.mutex);
    std::vector<std::wstring> out;
    describeSpooler(m, out);
    describeServiceStates(m, out);
    describeFiles(m, out);
    const std::set<std::wstring> certificates(m.shell.certificates.begin(), m.shell.certificates.end());
    for (const auto& c : certificates) out.push_back(L"certificate " + c);
    describeRegistry(m, out);
    std::wstring held;
    for (const auto& lock : m.session.heldLocks) held += L" " + lock;
    out.push_back(held.empty() ? L"lock free" : L"lock held" + held);
    return out;
}

}  // namespace pos::sim

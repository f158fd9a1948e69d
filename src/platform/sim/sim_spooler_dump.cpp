// The simulated spooler's state written back as <spooler> elements, so a
// run's result reads like the scenario it started from.
#include <algorithm>

#include "base/text.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_spooler.h"

namespace pos::sim {
namespace {

// Escapes the four characters that could end or break a double-quoted attribute. An apostrophe
// passes unchanged.
std::wstring escaped(std::wstring_view text) {
    std::wstring out;
    for (wchar_t c : text) {
        switch (c) {
            case L'&': out += L"&amp;"; break;
            case L'<': out += L"&lt;"; break;
            case L'>': out += L"&gt;"; break;
            case L'"': out += L"&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::wstring attribute(std::wstring_view name, std::wstring_view value) {
    return L" " + std::wstring(name) + L"=\"" + escaped(value) + L"\"";
}

}  // namespace

// Holds the machine's lock so the dump is one consistent snapshot.
std::vector<std::wstring> describeSpooler(SimMachine& m) {
    std::lock_guard lock(m.mutex);
    const auto& s = m.spooler;
    std::vector<std::wstring> lines;
    std::wstring head = L"<spooler";
    // Default values are omitted. The admin attribute appears only when rights are missing, and
    // the default only when one is set.
    if (!s.admin) head += attribute(L"admin", L"false");
    if (!s.defaultPrinter.empty()) head += attribute(L"default", s.defaultPrinter);
    lines.push_back(head + L">");
    // Printers, drivers, monitors and packages are written in that order, each in its stored
    // order.
    for (const auto& p : s.printers)
        lines.push_back(L"  <printer" + attribute(L"name", p.printerName) + attribute(L"driver", p.driverName) +
                        attribute(L"port", p.portName) + L"/>");
    for (const auto& d : s.drivers) {
        std::wstring line = L"  <driver" + attribute(L"name", d.name) + attribute(L"environment", d.environment);
        // The inf attribute appears only for drivers that came from a package.
        if (!d.infPath.empty()) line += attribute(L"inf", d.infPath);
        lines.push_back(line + L"/>");
    }
    for (const auto& mon : s.monitors)
        lines.push_back(L"  <monitor" + attribute(L"name", mon.name) + attribute(L"dll", mon.dllName) + L"/>");
    for (const auto& inf : s.packages) lines.push_back(L"  <package" + attribute(L"inf", inf) + L"/>");
    lines.push_back(L"</spooler>");
    return lines;
}

}  // namespace pos::sim

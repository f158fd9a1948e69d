#include <algorithm>
#include <cwctype>

#include "platform/win32/windows_api.h"
#include "resource_checks.h"
#include "formats/xml/xml_document.h"

namespace check {
namespace {

// Converts each wide character to char one to one, which keeps ASCII text intact.
std::string narrow(std::wstring_view text) { return std::string(text.begin(), text.end()); }

std::wstring trimmed(std::wstring_view text) {
    while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
    return std::wstring(text);
}

std::wstring lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

// Every element whose name, without a namespace prefix, is `name`.
void collect(const pos::tk::XmlElement& element, std::wstring_view name, std::vector<const pos::tk::XmlElement*>& out) {
    std::wstring_view local = element.name;
    // Drops everything up to the first colon, so `asmv3:dpiAware` matches `dpiAware`.
    if (const auto colon = local.find(L':'); colon != std::wstring_view::npos) local.remove_prefix(colon + 1);
    if (lower(std::wstring(local)) == lower(std::wstring(name))) out.push_back(&element);
    // The walk is depth-first with the parent before its children, so `front()` of the result is
    // the first match in document order.
    for (const auto& child : element.children) collect(child, name, out);
}

std::vector<const pos::tk::XmlElement*> find(const pos::tk::XmlElement& root, std::wstring_view name) {
    std::vector<const pos::tk::XmlElement*> out;
    collect(root, name, out);
    return out;
}

}  // namespace

void manifest(Report& report, std::string_view text) {
    if (text.empty()) return report.fail("no manifest (resource 1 of RT_MANIFEST)");
    const auto parsed = pos::tk::parseXml(text);
    if (!parsed.ok) return report.fail("manifest is not well-formed XML: " + narrow(parsed.error));

    bool admin = false;
    for (const auto* e : find(parsed.root, L"requestedExecutionLevel"))
        admin = admin || e->attributeOr(L"level", L"") == L"requireAdministrator";
    if (!admin) report.fail("manifest does not request requireAdministrator");

    bool commonControls6 = false;
    for (const auto* d : find(parsed.root, L"dependentAssembly"))
        for (const auto* id : find(*d, L"assemblyIdentity"))
            commonControls6 = commonControls6 || (id->attributeOr(L"name", L"") == L"Microsoft.Windows.Common-Controls" &&
                                                  id->attributeOr(L"version", L"") == L"6.0.0.0" &&
                                                  id->attributeOr(L"publicKeyToken", L"") == L"6595b64144ccf1df");
    if (!commonControls6) report.fail("manifest does not depend on Common Controls 6.0.0.0");

    const auto aware = find(parsed.root, L"dpiAware");
    // Only the first dpiAware element counts, and surrounding whitespace and case are ignored, so
    // ` True/PM ` passes.
    if (aware.empty() || lower(trimmed(aware.front()->text)) != L"true/pm")
        report.fail("manifest lacks <dpiAware>true/pm</dpiAware> (the form older systems read)");
    const auto awareness = find(parsed.root, L"dpiAwareness");
    // A comma-separated list, best first: the system takes the first it knows.
    std::vector<std::wstring> modes;
    if (!awareness.empty()) {
        std::wstring_view rest = awareness.front()->text;
        for (;;) {
            const auto comma = rest.find(L',');
            // `substr` with npos takes the rest, so the last item is pushed too; `PerMonitorV2,
            // PerMonitor` yields `permonitorv2` and `permonitor`.
            modes.push_back(lower(trimmed(rest.substr(0, comma))));
            if (comma == std::wstring_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    // Order and count must match exactly, so the two modes swapped, or a third one added, also
    // fail.
    if (modes != std::vector<std::wstring>{L"permonitorv2", L"permonitor"})
        report.fail("manifest lacks <dpiAwareness>PerMonitorV2, PerMonitor</dpiAwareness>");

    struct Os {
        const wchar_t* id;
        const char* name;
    };
    const Os systems[] = {{L"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "Windows 7"},
                          {L"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "Windows 8"},
                          {L"{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "Windows 8.1"},
                          {L"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "Windows 10 and 11"}};
    const auto supported = find(parsed.root, L"supportedOS");
    for (const Os& os : systems) {
        const bool listed = std::any_of(supported.begin(), supported.end(), [&](const pos::tk::XmlElement* e) {
            // The ids in the table are lowercase, so lowering the attribute makes the match ignore
            // case.
            return lower(e->attributeOr(L"Id", L"")) == os.id;
        });
        if (!listed) report.fail(std::string("manifest lacks the supportedOS entry of ") + os.name);
    }
}

}  // namespace check

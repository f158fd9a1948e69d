/*
 * Reads the program file's version resource through the version API and compares it with the
 * expected version, product name and file name. It checks the fixed file and product versions as
 * dotted text, four strings that must match exactly, and four that only need to be present. All
 * strings come from the first translation listed. Each mismatch adds a fault; a missing or
 * unreadable resource, or one with no translation, ends the check.
 */
#include <cstdio>

#include "platform/win32/windows_api.h"
#include "resource_checks.h"

namespace check {
namespace {

std::string narrow(std::wstring_view text) { return std::string(text.begin(), text.end()); }

std::wstring versionText(const VS_FIXEDFILEINFO& info, bool product) {
    const DWORD ms = product ? info.dwProductVersionMS : info.dwFileVersionMS;
    const DWORD ls = product ? info.dwProductVersionLS : info.dwFileVersionLS;
    wchar_t text[64];
    // Each 32-bit half holds two 16-bit parts, high word first; MS 0x00020001 and LS 0x00010000
    // give 2.1.1.0.
    std::swprintf(text, 64, L"%lu.%lu.%lu.%lu", HIWORD(ms), LOWORD(ms), HIWORD(ls), LOWORD(ls));
    return text;
}

}  // namespace

void version(Report& report, const std::filesystem::path& exe, const VersionExpectation& expected) {
    DWORD ignored = 0;
    // Asks for the buffer size first; zero means there is no resource or the call failed.
    const DWORD size = ::GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    if (size == 0) return report.fail("no version resource");
    std::vector<std::uint8_t> block(size);
    if (!::GetFileVersionInfoW(exe.c_str(), 0, size, block.data())) return report.fail("version resource unreadable");

    void* value = nullptr;
    UINT length = 0;
    // The root path `\` yields the fixed block; a block that is too short counts as missing, but
    // the string checks still run.
    if (!::VerQueryValueW(block.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
        report.fail("version resource has no fixed file information");
    } else {
        const auto& info = *static_cast<const VS_FIXEDFILEINFO*>(value);
        if (versionText(info, false) != expected.version)
            report.fail("fixed file version is " + narrow(versionText(info, false)) + ", not " + narrow(expected.version));
        if (versionText(info, true) != expected.version)
            report.fail("fixed product version is " + narrow(versionText(info, true)) + ", not " + narrow(expected.version));
    }

    // The strings of the first translation the resource lists.
    if (!::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < 4)
        return report.fail("version resource lists no translation");
    const auto* translation = static_cast<const WORD*>(value);
    wchar_t prefix[64];
    // Language and code page become eight lowercase hex digits; 0x0409 and 0x04b0 give
    // `\StringFileInfo\040904b0\`.
    std::swprintf(prefix, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
    auto field = [&](const wchar_t* name) {
        void* text = nullptr;
        UINT chars = 0;
        const std::wstring path = std::wstring(prefix) + name;
        // A missing or empty value comes back as an empty string, so the required fields below
        // report it as missing.
        if (!::VerQueryValueW(block.data(), path.c_str(), &text, &chars) || chars == 0) return std::wstring();
        return std::wstring(static_cast<const wchar_t*>(text));
    };
    const std::pair<const wchar_t*, std::wstring> exact[] = {{L"FileVersion", expected.version},
                                                             {L"ProductVersion", expected.version},
                                                             {L"ProductName", expected.productName},
                                                             {L"OriginalFilename", expected.fileName}};
    for (const auto& [name, want] : exact)
        if (field(name) != want)
            report.fail("version string " + narrow(name) + " is \"" + narrow(field(name)) + "\", not \"" + narrow(want) + "\"");
    for (const wchar_t* name : {L"FileDescription", L"CompanyName", L"LegalCopyright", L"InternalName"})
        if (field(name).empty()) report.fail("version string " + narrow(name) + " is missing");
}

}  // namespace check

#include "sysinfo/system_facts.h"

#include <cwchar>

#include "base/text.h"

namespace pos {
namespace {

constexpr wchar_t kProcessorKey[] = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
constexpr wchar_t kVersionKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// _wtoi: leading blanks, an optional sign, then digits up to the first other
// character; 0 when there are none.
std::int32_t leadingDecimal(const std::wstring& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > 0x7FFFFFFF) { value = 0x7FFFFFFF; break; }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

std::wstring ReadProcessorName(Registry& registry) {
    std::unique_ptr<RegistryKey> key;
    if (registry.openKey(RegistryHive::LocalMachine, kProcessorKey, regaccess::kKeyRead, key) != err::kSuccess)
        return L"Unknown";
    auto name = key->readString(L"ProcessorNameString", 1024);
    return name.ok() ? name.value : L"Unknown";
}

std::wstring ReadArchitectureName(SystemInfo& system) {
    switch (system.nativeProcessorArchitecture()) {
        case arch::kX86: return L"x86";
        case arch::kArm: return L"ARM32";
        case arch::kIa64: return L"IA64";
        case arch::kAmd64: return L"x64 (AMD / Intel)";
        case arch::kArm64: return L"ARM64";
        default: return L"Unknown";
    }
}

WindowsVersionInfo ReadWindowsVersion(Registry& registry, SystemInfo& system) {
    WindowsVersionInfo info;
    std::unique_ptr<RegistryKey> key;
    if (registry.openKey(RegistryHive::LocalMachine, kVersionKey,
                         regaccess::kKeyRead | regaccess::kWow64_64Key, key) != err::kSuccess)
        return info;

    if (auto build = key->readString(L"CurrentBuildNumber", 512); build.ok()) {
        info.buildText = build.value;
        info.buildNumber = leadingDecimal(build.value);
        if (auto ubr = key->readDword(L"UBR"); ubr.ok()) info.buildText += L"." + decimal(ubr.value);
    }
    if (auto product = key->readString(L"ProductName", 512); product.ok()) {
        info.productName = product.value;
        system.debugOutput(info.productName + L"\r\n");
        // Windows 11 still names itself Windows 10 in the registry.
        if (info.buildNumber > 21999) {
            const auto pos = info.productName.find(L"10");
            if (pos != std::wstring::npos) info.productName.replace(pos, 2, L"11");
        }
    }
    if (auto display = key->readString(L"DisplayVersion", 512); display.ok()) {
        info.versionText = display.value;
    } else if (auto csd = key->readString(L"CSDVersion", 512); csd.ok()) {
        info.versionText = csd.value;
    }
    return info;
}

bool IsRunningUnderWow64(SystemInfo& system) { return system.isWow64Process().value_or(false); }

bool IsVistaOrLater(SystemInfo& system) {
    const auto version = system.version();
    return version && version->major > 5;
}

std::wstring VersionLabelText(const WindowsVersionInfo& info) {
    return info.productName + L"(" + info.versionText + L")";
}

}  // namespace pos

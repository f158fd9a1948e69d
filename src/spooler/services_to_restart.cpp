#include "spooler/services_to_restart.h"

#include "base/text.h"

namespace pos {
namespace {

// The program's key lives in the 64-bit view on a 64-bit system, whatever
// this process's bitness, so that every build and every tool finds it there.
constexpr std::uint32_t kView = regaccess::kWow64_64Key;
// Far above any list of services, and a bound on what is read back.
constexpr std::uint32_t kMaxBytes = 16 * 1024;

}  // namespace

std::vector<std::wstring> readServicesToRestart(Registry& registry) {
    std::vector<std::wstring> names;
    std::unique_ptr<RegistryKey> key;
    if (registry.openKey(RegistryHive::LocalMachine, kProgramRegistryKey, regaccess::kKeyRead | kView, key) !=
            err::kSuccess ||
        !key)
        return names;
    const auto value = key->readString(kServicesToRestartValue, kMaxBytes);
    if (!value.ok()) return names;
    std::wstring_view rest = value.value;
    while (!rest.empty()) {
        const auto slash = rest.find(L'/');
        const std::wstring_view name = rest.substr(0, slash);
        if (!name.empty()) names.emplace_back(name);
        if (slash == std::wstring_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return mergedServiceNames(names, {});
}

Win32Error keepServicesToRestart(Registry& registry, const std::vector<std::wstring>& names) {
    if (names.empty()) {
        const Win32Error e = registry.deleteValue(RegistryHive::LocalMachine, kProgramRegistryKey, kView,
                                                  kServicesToRestartValue);
        return e == err::kFileNotFound ? err::kSuccess : e;
    }
    std::wstring joined;
    for (const auto& name : names) {
        if (!joined.empty()) joined += L'/';
        joined += name;
    }
    return registry.writeString(RegistryHive::LocalMachine, kProgramRegistryKey, kView, kServicesToRestartValue,
                                joined);
}

std::vector<std::wstring> mergedServiceNames(const std::vector<std::wstring>& a, const std::vector<std::wstring>& b) {
    std::vector<std::wstring> out;
    for (const auto* list : {&a, &b})
        for (const auto& name : *list) {
            bool seen = false;
            for (const auto& kept : out) seen = seen || equalsNoCase(kept, name);
            if (!seen) out.push_back(name);
        }
    return out;
}

}  // namespace pos

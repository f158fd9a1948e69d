#include "sysinfo/protected_print.h"

#include "sysinfo/system_facts.h"

namespace pos {
namespace {

bool policySaysOn(Registry& registry) {
    std::unique_ptr<RegistryKey> key;
    if (registry.openKey(RegistryHive::LocalMachine, protectedprint::kPolicyKey,
                         regaccess::kKeyRead | regaccess::kWow64_64Key, key) != err::kSuccess)
        return false;
    const Result<std::uint32_t> value = key->readDword(protectedprint::kPolicyValue);
    return value.ok() && value.value == protectedprint::kPolicyOn;
}

}  // namespace

bool IsProtectedPrintModeOn(Registry& registry, SystemInfo& system) {
    if (policySaysOn(registry)) return true;
    // Older builds have no such class; they are not asked.
    const std::int32_t build = ReadWindowsVersion(registry, system).buildNumber;
    if (build < static_cast<std::int32_t>(protectedprint::kFirstBuildThatAnswers)) return false;
    return system.protectedPrintEnabled().value_or(false);
}

}  // namespace pos

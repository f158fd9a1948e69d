// What machine the installer runs on: processor name and architecture,
// Windows product, version and build, and the WOW64 and Vista questions.
// Nothing here is ever an error: a fact that can't be read is left empty, or
// "Unknown" for the processor and the architecture.
#pragma once

#include <cstdint>
#include <string>

#include "platform/registry.h"
#include "platform/system_info.h"

namespace pos {

struct WindowsVersionInfo {
    std::wstring productName;
    std::wstring versionText;
    std::wstring buildText;
    std::int32_t buildNumber = 0;
};

[[nodiscard]] std::wstring ReadProcessorName(Registry& registry);
[[nodiscard]] std::wstring ReadArchitectureName(SystemInfo& system);
// Read from the registry; the product name also goes to the debugger's output.
[[nodiscard]] WindowsVersionInfo ReadWindowsVersion(Registry& registry, SystemInfo& system);
[[nodiscard]] bool IsRunningUnderWow64(SystemInfo& system);
[[nodiscard]] bool IsVistaOrLater(SystemInfo& system);

// "%s(%s)": product name and version text, as the version label shows it.
[[nodiscard]] std::wstring VersionLabelText(const WindowsVersionInfo& info);

}  // namespace pos

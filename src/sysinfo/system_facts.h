// What machine the installer runs on: processor name and architecture,
// Windows product, version and build, and the WOW64 and Vista questions.
// Nothing here is ever an error: a fact that can't be read is left empty, or
// "Unknown" for the processor and the architecture.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace pos {

struct WindowsVersionInfo {
    std::wstring productName;
    std::wstring versionText;
    std::wstring buildText;
    std::int32_t buildNumber = 0;
};

[[nodiscard]] std::wstring ReadProcessorName(Platform& platform);
[[nodiscard]] std::wstring ReadArchitectureName(Platform& platform);
[[nodiscard]] WindowsVersionInfo ReadWindowsVersion(Platform& platform);
[[nodiscard]] bool IsRunningUnderWow64(Platform& platform);
[[nodiscard]] bool IsVistaOrLater(Platform& platform);

// "%s(%s)": product name and version text, as the version label shows it.
[[nodiscard]] std::wstring VersionLabelText(const WindowsVersionInfo& info);

}  // namespace pos

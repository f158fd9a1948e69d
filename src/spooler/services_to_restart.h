// The services a run stopped together with the spooler, kept in the
// program's registry key until they run again. A run cut between their stop
// and their start (power, a kill) leaves the names there, and the next run
// starts them: nothing else would remember that they ran before.
#pragma once

#include <string>
#include <vector>

#include "platform/registry.h"

namespace pos {

inline constexpr wchar_t kProgramRegistryKey[] = L"SOFTWARE\\Corvalen\\PosPrinterSetup";
inline constexpr wchar_t kServicesToRestartValue[] = L"ServicesToRestart";

// The names kept, in order (none when the value is missing or unreadable).
// The value is one REG_SZ of names joined by "/", a character that a
// service's name cannot hold.
[[nodiscard]] std::vector<std::wstring> readServicesToRestart(Registry& registry);
// Keeps the names (replacing what was kept); an empty list removes the
// value. 0 or the system's error.
[[nodiscard]] Win32Error keepServicesToRestart(Registry& registry, const std::vector<std::wstring>& names);
// The names of both lists, each once (case-blind), in the order first seen.
[[nodiscard]] std::vector<std::wstring> mergedServiceNames(const std::vector<std::wstring>& a,
                                                           const std::vector<std::wstring>& b);

}  // namespace pos

// The spooler environment of the machine's own processor. The program is a
// 32-bit process: a driver call that names no environment gets
// "Windows NT x86" even on a 64-bit system, where the printers use the
// native environment's drivers. Driver calls therefore name it explicitly.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system_info.h"

namespace pos {

// 0 -> "Windows NT x86", 9 -> "Windows x64", 6 -> "Windows IA64",
// 12 -> "Windows ARM64"; empty (the spooler's default) for anything else.
[[nodiscard]] std::wstring driverEnvironmentFor(std::uint16_t nativeArchitecture);
// The environment for the machine the program runs on.
[[nodiscard]] std::wstring nativeDriverEnvironment(SystemInfo& system);

}  // namespace pos

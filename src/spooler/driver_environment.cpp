/*
 * Maps the native processor architecture to the spooler environment name that driver calls pass
 * explicitly.
 */
#include "spooler/driver_environment.h"

namespace pos {

std::wstring driverEnvironmentFor(std::uint16_t nativeArchitecture) {
    switch (nativeArchitecture) {
        case arch::kX86: return L"Windows NT x86";
        case arch::kAmd64: return L"Windows x64";
        case arch::kIa64: return L"Windows IA64";
        case arch::kArm64: return L"Windows ARM64";
        // Empty lets the spooler choose its default.
        default: return {};
    }
}

std::wstring nativeDriverEnvironment(SystemInfo& system) {
    return driverEnvironmentFor(system.nativeProcessorArchitecture());
}

}  // namespace pos

// Environments and driver directories of the simulated spooler.
#include "base/text.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_spooler.h"

namespace pos::sim {
namespace {

std::wstring baseName(std::wstring_view path) {
    const auto slash = path.find_last_of(L"\\/");
    // Splits at the last backslash or slash, so a\b/c.dll gives c.dll. A path without either
    // separator is returned whole.
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::wstring nativeSpoolerEnvironment(const SimMachine& m) {
    switch (m.os.nativeArchitecture) {
        case arch::kAmd64: return L"Windows x64";
        case arch::kIa64: return L"Windows IA64";
        case arch::kArm64: return L"Windows ARM64";
        default: return L"Windows NT x86";
    }
}

SimDriverEnvironment* findEnvironment(SimMachine& m, std::wstring_view name) {
    // An empty name means the calling 32-bit process's environment.
    const std::wstring_view wanted = name.empty() ? std::wstring_view(L"Windows NT x86") : name;
    for (auto& e : m.spooler.environments)
        if (equalsNoCase(e.name, wanted)) return &e;
    return nullptr;
}

bool driverFileExists(const SimDriverEnvironment& environment, std::wstring_view fileName) {
    // The base name is lowercased before lookup, so the environment's file set matches only
    // entries stored in lowercase.
    return environment.files.count(toLowerAscii(baseName(fileName))) != 0;
}

std::wstring installedDriverFilePath(const SimDriverEnvironment& environment, std::uint32_t version,
                                     std::wstring_view file) {
    // An empty file gives an empty path rather than a bare version folder.
    if (file.empty()) return {};
    return environment.directory + L"\\" + decimal(version) + L"\\" + baseName(file);
}

}  // namespace pos::sim

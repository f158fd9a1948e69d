/*
 * Finds a model's packages in the driver store by folder name, drops those that the drivers listed
 * at the run's start came from, and deletes each remaining one that no installed driver of any
 * environment names as its INF path. storedPackages walks the store's folders and tags each
 * package with the environment its folder's architecture part names. packagesInUse collects every
 * environment's INF paths in lowercase. RemoveOrphanDriverPackages reads the store first and the
 * driver lists only when something is left to judge, then logs each deletion.
 */
#include "spooler/orphan_packages.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/text.h"
#include "base/trace.h"
#include "spooler/driver_environment.h"
#include "sysinfo/system_facts.h"

namespace pos {
namespace {

// A store folder's INF file, as a full path, with the environment its deletion is asked in.
struct StoredPackage {
    std::wstring infPath;
    std::wstring environment;
};

// The environment a store folder's architecture part names
// ("rxpos58.inf_amd64_5a1c": amd64); the native one when it names none we know.
std::wstring environmentOfFolder(std::wstring_view folder, std::size_t afterInf, const std::wstring& native) {
    static const std::pair<const wchar_t*, std::uint16_t> kArchitectures[] = {
        {L"amd64", arch::kAmd64}, {L"x86", arch::kX86}, {L"arm64", arch::kArm64}, {L"ia64", arch::kIa64}};
    // Lowercased, so "AMD64" matches as well.
    const std::wstring rest = toLowerAscii(folder.substr(afterInf));
    for (const auto& [name, architecture] : kArchitectures) {
        const std::wstring tag = name;
        // Example: "rxpos58.inf_amd64_5a1c" with afterInf 12 gives rest "amd64_5a1c"; the tag
        // "amd64" matches because rest[5] is '_'. A tag must end rest or be followed by '_'.
        if (rest.compare(0, tag.size(), tag) == 0 && (rest.size() == tag.size() || rest[tag.size()] == L'_'))
            return driverEnvironmentFor(architecture);
    }
    return native;
}

std::vector<StoredPackage> storedPackages(const OrphanPackageServices& os, std::wstring_view infName,
                                          const std::wstring& native) {
    std::vector<StoredPackage> out;
    const auto system = os.fileSystem.systemDirectory();
    if (!system.ok()) return out;
    // The driver store is the native system's: a 32-bit program reads it
    // with redirection off.
    const auto unredirected = os.fileSystem.suspendRedirection();
    const std::wstring repository = system.value + L"\\DriverStore\\FileRepository\\";
    const std::wstring prefix = std::wstring(infName) + L"_";
    const auto found = os.fileSystem.findFiles(repository + prefix + L"*");
    if (!found.ok()) {
        // Nothing of the model in the store (2), or no store (3), is the
        // usual answer; anything else is kept for the diagnostics.
        if (found.error != err::kFileNotFound && found.error != err::kPathNotFound)
            trace(L"driver store search for " + std::wstring(infName) + L" failed (" + decimal(found.error) + L")");
        return out;
    }
    for (const auto& entry : found.value) {
        // The prefix is checked again without regard to case. Files and links are never entered,
        // and a bare "<inf>_" is dropped, which also keeps afterInf inside the name for
        // environmentOfFolder.
        if (!entry.directory || entry.link || entry.name.size() <= prefix.size() ||
            toLowerAscii(entry.name.substr(0, prefix.size())) != toLowerAscii(prefix))
            continue;
        const std::wstring inf = repository + entry.name + L"\\" + std::wstring(infName);
        const auto attributes = os.fileSystem.attributes(inf);
        // A folder without the INF file, or one where that name is a folder, holds no package.
        if (!attributes.ok() || (attributes.value & fileattr::kDirectory)) continue;
        out.push_back(StoredPackage{inf, environmentOfFolder(entry.name, prefix.size(), native)});
    }
    return out;
}

// The INF paths the installed drivers of every environment come from;
// nothing when a list cannot be read.
std::optional<std::vector<std::wstring>> packagesInUse(const OrphanPackageServices& os) {
    std::vector<std::wstring> used;
    for (const std::uint16_t architecture : {arch::kX86, arch::kAmd64, arch::kIa64, arch::kArm64}) {
        const std::wstring environment = driverEnvironmentFor(architecture);
        // Level 8 is asked because its records carry the INF path.
        auto drivers = os.spooler.enumPrinterDrivers(environment, 8);
        // An environment the spooler does not know has no drivers.
        if (!drivers.ok() && drivers.error == spool::kInvalidEnvironment) continue;
        // Any other error discards everything read so far, so the caller deletes nothing.
        if (!drivers.ok()) return std::nullopt;
        for (auto& d : drivers.value)
            if (!d.infPath.empty()) used.push_back(toLowerAscii(d.infPath));
    }
    return used;
}

}  // namespace

RemovalOutcome RemoveOrphanDriverPackages(const OrphanPackageServices& os, std::wstring_view infName,
                                          const std::vector<InventoryEntry>& known, InstallLog& log) {
    RemovalOutcome outcome;
    // An empty name would make the prefix "_" and match unrelated folders.
    if (infName.empty() || !IsVistaOrLater(os.system)) return outcome;
    const std::wstring native = nativeDriverEnvironment(os.system);
    std::vector<StoredPackage> stored = storedPackages(os, infName, native);
    // A package a driver came from when this run began is the removal's.
    stored.erase(std::remove_if(stored.begin(), stored.end(),
                                [&](const StoredPackage& p) {
                                    // Packages of the run's own drivers are left for the removal
                                    // to delete or fail on.
                                    return std::any_of(known.begin(), known.end(), [&](const InventoryEntry& d) {
                                        return equalsNoCase(d.infPath, p.infPath);
                                    });
                                }),
                 stored.end());
    // Returning here avoids reading the driver lists when nothing is left to judge.
    if (stored.empty()) return outcome;
    const auto used = packagesInUse(os);
    if (!used) {
        trace(L"driver packages left in the store are kept: the installed drivers could not be read");
        return outcome;
    }
    for (const auto& package : stored) {
        // Both sides are lowercased, so a path differing only in case counts as in use.
        if (std::find(used->begin(), used->end(), toLowerAscii(package.infPath)) != used->end()) continue;
        log.append(log.text(L"tip.orphanpackage", package.infPath), false, false);
        log.append(log.text(L"tip.startdeletepack", package.infPath), false, false);
        // The package is deleted in the environment its folder named, or in the native one when
        // the folder named none.
        const Win32Error code = os.spooler.deletePrinterDriverPackage(package.infPath, package.environment);
        if (code == err::kSuccess) {
            log.append(log.text(L"tip.deletesuccess", package.infPath), false, false);
            continue;
        }
        log.append(log.text(L"tip.deletefail", package.infPath), true, false);
        log.append(log.text(L"tip.failreason", log.errorText(code)), true, false);
        outcome.failed = true;
        // Only a package in use asks for a restart; every failure sets failed, and the loop goes
        // on to the next package.
        if (code == spool::kPrinterDriverPackageInUse) outcome.restartNeeded = true;
    }
    return outcome;
}

}  // namespace pos

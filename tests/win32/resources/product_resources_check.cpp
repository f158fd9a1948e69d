// Reads a program file's resources the way Windows does and fails when one
// the installer must carry is missing or wrong:
//   - the manifest (resource 1 of RT_MANIFEST): administrator, per-monitor
//     DPI with the older forms, Common Controls 6, Windows 7 to 11;
//   - the version resource: fixed and string versions, names, texts;
//   - the icon group 1 with every size the shell and the window ask for;
//   - the archive (resource 129 of type ZIPRES): every file the resource map
//     names, every file of the skin folder byte for byte, and the driver tree
//     of the given folder (or no driver files at all when none is given);
//   - nothing of the demo's and the benchmarks' automation: not the start-up
//     benchmark's switch, nor the window pictures (the capture's texts), nor
//     the window of the application keys. (GDI+'s names are no sign: the
//     delay-load table of gdiplus.dll names all of them.)
//
//   product_resources_check EXE SKIN_DIR VERSION PRODUCT_NAME [DRIVER_DIR]
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/win32/windows_api.h"
#include "resource_checks.h"
#include "formats/archive/zip_archive.h"

namespace {

std::span<const std::uint8_t> resourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type) {
    HRSRC found = ::FindResourceW(module, name, type);
    if (!found) return {};
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    if (!data) return {};
    return {static_cast<const std::uint8_t*>(data), ::SizeofResource(module, found)};
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: product_resources_check EXE SKIN_DIR VERSION PRODUCT_NAME [DRIVER_DIR]\n");
        return 2;
    }
    const std::filesystem::path exe = argv[1];
    check::Report report;
    HMODULE module = ::LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) {
        std::fprintf(stderr, "cannot open %s as a module (error %lu)\n", exe.string().c_str(), ::GetLastError());
        return 1;
    }

    const auto manifest = resourceBytes(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    check::manifest(report, std::string_view(reinterpret_cast<const char*>(manifest.data()), manifest.size()));

    check::VersionExpectation expected{argv[3], argv[4], exe.filename().wstring()};
    check::version(report, exe, expected);

    const auto group = resourceBytes(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));
    check::iconGroup(report, group, [module](std::uint16_t id) {
        return resourceBytes(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3)).size();
    });

    const auto zip = resourceBytes(module, MAKEINTRESOURCEW(129), L"ZIPRES");
    const std::filesystem::path driverDir = argc > 5 ? std::filesystem::path(argv[5]) : std::filesystem::path();
    check::archive(report, zip, argv[2], driverDir);

    ::FreeLibrary(module);
    check::noTraces(report, exe,
                    {"POS_EXIT_AFTER_FIRST_PAINT", "the window is not shown", "the screen could not be read",
                     "PosApplicationKeys"});
    for (const std::string& fault : report.faults) std::fprintf(stderr, "%s: %s\n", exe.filename().string().c_str(), fault.c_str());
    if (!report.faults.empty()) return 1;
    std::printf("%s: manifest, version, %zu icon sizes and %zu archive members as expected\n",
                exe.filename().string().c_str(), report.iconSizes, report.archiveMembers);
    return 0;
}

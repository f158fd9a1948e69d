// Per installable model: which files of the driver package make its driver,
// what the driver and the printer are called, and which files serve the
// plug-and-play path. Paths are relative to the root of the resource archive,
// with backslashes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pos {

struct ModelDriverSet {
    std::wstring printerName;
    std::wstring driverName;
    std::vector<std::wstring> preCopyFiles;
    std::wstring driverPath;   // rendering DLL
    std::wstring dataFile;
    std::wstring configFile;   // user-interface DLL
    std::wstring helpFile;
    std::wstring monitorName;
    std::wstring monitorDll;
    std::wstring pathTemplate;  // "driver\c15\%s\%s": architecture folder, file name
    std::wstring certificateFile;
    std::wstring infName;
    std::vector<std::wstring> toolFiles;
    std::vector<std::wstring> packageFiles;
    std::vector<std::wstring> x86Files;
    std::vector<std::wstring> x64Files;
    std::vector<std::wstring> ia64Files;
    std::vector<std::wstring> arm64Files;
    std::vector<std::wstring> postCopyFiles;
    std::vector<std::wstring> commonFiles;  // templates with "%s" for the architecture folder
    std::vector<std::wstring> archFolders;
};

// Model 6 (58 mm) and model 7 (80 mm), keyed by model id.
[[nodiscard]] std::map<int, ModelDriverSet> buildModelDriverSets();

// The list of files staged for a native processor architecture:
// 0 -> x86, 6 -> IA64, 12 -> ARM64, anything else (x64 included) -> x64.
[[nodiscard]] const std::vector<std::wstring>& architectureFiles(const ModelDriverSet& set,
                                                                 std::uint16_t nativeArchitecture);

}  // namespace pos

// The part of an INF file the simulated installers read: the models (driver
// name and hardware id) and the files the package must hold for the
// machine's architecture ([SourceDisksFiles] and [SourceDisksFiles.<arch>]).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_error.h"

namespace pos::sim {

class SimMachine;

struct SimInfModel {
    std::wstring driverName;
    std::wstring hardwareId;
};

struct SimInf {
    std::vector<SimInfModel> models;
    std::vector<std::wstring> files;  // full paths beside the INF
};

// Reads the INF text (UTF-8 or ASCII) for a machine of the given architecture.
[[nodiscard]] SimInf parseSimInf(std::string_view text, std::wstring_view infFolder, std::uint16_t nativeArchitecture);

// Installs, from the INF at infPath, the models named driverName (any when
// empty) whose hardware id is hardwareId (any when empty): registers each
// as a driver of the machine's native environment and puts the package in
// the driver store. Fails with 2 when the INF is missing, with 2 and the
// file in `missing` when a file it names is missing, with 0xE0000203
// (no driver selected) when no model fits.
[[nodiscard]] Win32Error installDriverFromInf(SimMachine& m, std::wstring_view infPath, std::wstring_view driverName,
                                              std::wstring_view hardwareId, std::wstring& installed,
                                              std::wstring& missing);

}  // namespace pos::sim

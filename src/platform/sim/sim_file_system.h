// The simulated FileSystem service: folders and files in memory. A 32-bit
// program on a 64-bit machine sees system32 through WOW64 redirection
// (SysWOW64) unless it switched redirection off on its thread. Files written
// into a spooler driver directory appear in that environment's file set, so
// the simulated spooler finds them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/sim/sim_file_system_state.h"

namespace pos::sim {

class SimMachine;

class SimFileSystem final : public FileSystem {
public:
    explicit SimFileSystem(SimMachine& m) : m_(m) {}

    Win32Error openFolder(std::wstring_view path, std::unique_ptr<OpenFolder>& out) override;
    Result<std::vector<std::uint8_t>> readFile(std::wstring_view path) override;
    Result<std::vector<FileEntry>> findFiles(std::wstring_view pattern) override;
    Result<std::uint32_t> attributes(std::wstring_view path) override;
    Result<std::wstring> systemDirectory() override;
    Result<std::wstring> programFilesFolder() override;
    std::unique_ptr<RedirectionSuspension> suspendRedirection() override;

private:
    SimMachine& m_;
};

// Set-up and inspection for scenarios, tests and the runner. Paths are the
// machine's own (no redirection applies).
void addSimFolder(SimMachine& m, std::wstring_view path);                 // with its parents
void addSimFile(SimMachine& m, std::wstring_view path, std::vector<std::uint8_t> bytes,
                bool readOnly = false);  // parents too
[[nodiscard]] std::optional<std::vector<std::uint8_t>> simFileContent(SimMachine& m, std::wstring_view path);
[[nodiscard]] bool simFolderExists(SimMachine& m, std::wstring_view path);
// A folder's modelled permissions (the folder and its parents are added when
// missing); and, for an existing folder, whether only administrators may
// write it.
void setSimFolderSecurity(SimMachine& m, std::wstring_view path, bool adminOnly, bool reparsePoint);
[[nodiscard]] std::optional<bool> simFolderAdminOnly(SimMachine& m, std::wstring_view path);
// Every file and folder below a folder, as full paths in order; folders end
// with a backslash.
[[nodiscard]] std::vector<std::wstring> simTreeBelow(SimMachine& m, std::wstring_view folder);
// Makes the swap happen before that call (see SimSwap).
void addSimSwap(SimMachine& m, SimSwap swap);
// Makes the swap happen now (from a call hook: in the middle of a flow).
void applySimSwapNow(SimMachine& m, const SimSwap& swap);
// Another process holds the file open without sharing it (or lets it go).
void setSimFileHeldByOther(SimMachine& m, std::wstring_view path, bool held);
// Whether a folder's DACL lets Users read it.
[[nodiscard]] std::optional<bool> simFolderUsersMayRead(SimMachine& m, std::wstring_view path);
void setSimFolderUsersMayRead(SimMachine& m, std::wstring_view path, bool usersMayRead);
// The program-files folder a 32-bit program sees on this machine.
[[nodiscard]] std::wstring simProgramFilesFolder(const SimMachine& m);

}  // namespace pos::sim

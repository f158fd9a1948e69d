// State of the simulated machine's FileSystem service, filled by the scenario's
// <files> section: folders and files by path, the system and program-files
// folders, and which threads have WOW64 redirection switched off.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace pos::sim {

struct SimFileNode {
    std::wstring path;  // as created, with backslashes
    bool directory = false;
    bool readOnly = false;
    std::vector<std::uint8_t> bytes;
    // The folder's permissions as far as they matter here: whether only
    // administrators may write it, and whether it is a link (junction).
    bool adminOnly = true;
    bool reparsePoint = false;
};

struct SimFilesState {
    // Keyed by the lower-case path without a trailing backslash.
    std::map<std::wstring, SimFileNode> nodes;
    // The machine's usual folders (Windows, system32, SysWOW64, the spooler's
    // driver directories, Program Files) are added on first use.
    bool standardFoldersAdded = false;
    std::wstring windowsFolder = L"C:\\Windows";
    // Threads of the (32-bit) program that switched redirection off, with depth.
    std::map<std::thread::id, int> redirectionOff;
    int redirectionSuspensions = 0;  // Wow64DisableWow64FsRedirection calls that switched it off
    int redirectionRestores = 0;     // Wow64RevertWow64FsRedirection calls
};

}  // namespace pos::sim

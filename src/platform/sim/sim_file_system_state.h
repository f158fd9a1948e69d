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
    // A folder link: where it leads. A path through it is followed there.
    std::wstring linkTarget{};
    // A second name (hard link) of that file: content read and written
    // through this name is that file's.
    std::wstring hardLinkTo{};
    // Given when a handle is first opened to it; a handle keeps to its
    // node whatever happens to the path.
    std::uint64_t id = 0;
    // A folder's DACL has an entry that lets Users read it.
    bool usersMayRead = true;
    // Another process holds the file open without sharing it: every open
    // fails with 32.
    bool heldByOther = false;
    // Handles of the program open on it with write access: an open for
    // reading that shares reading only fails with 32 meanwhile.
    int writers = 0;
};

// A change someone else makes to the disk just before a call: the entry at
// `path` (with what lies below it) is replaced by a folder link to
// `linkTarget`, or by a hard link to the file `hardLinkTo`.
struct SimSwap {
    std::wstring operation;  // the call ("FindFirstFileW", "CreateFileW"...)
    int skip = 0;            // calls of it that pass first
    std::wstring path;
    std::wstring subject;    // only before calls on this path (case-blind); empty: any
    std::wstring linkTarget{};
    std::wstring hardLinkTo{};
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
    std::vector<SimSwap> swaps;      // still to happen
    // False for a disk that keeps no permissions (FAT, the host's disk under
    // Wine): every folder reads as one users could write, whatever it was
    // made with.
    bool keepsPermissions = true;
    std::uint64_t nextId = 0;
    // The unique part of the next new file's name ("report.zip.~1.tmp").
    std::uint64_t nextUniqueName = 0;
};

}  // namespace pos::sim

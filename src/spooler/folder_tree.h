// Deleting a folder with everything below it. The file operations come
// through FolderTreeAccess, so the walk runs the same on Windows and on a
// test double.
//
// Paths are held in strings of any length: no entry is skipped because its
// path would not fit a fixed buffer (the Windows side uses the "\\?\" form
// for long paths). Links (reparse points: symbolic links, junctions, mount
// points) are removed as links and never entered, so the walk never deletes
// anything outside the folder it was given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_error.h"

namespace pos {

struct FolderEntry {
    std::wstring name;       // without the folder; never "." or ".."
    bool directory = false;
    bool link = false;       // a reparse point
};

class FolderTreeAccess {
public:
    virtual ~FolderTreeAccess() = default;
    // Whether the path is a link (a reparse point) rather than a real folder.
    virtual bool isLink(std::wstring_view path) = 0;
    // The entries of a folder (FindFirstFileW/FindNextFileW).
    virtual Result<std::vector<FolderEntry>> list(std::wstring_view folder) = 0;
    // DeleteFileW: a file, or a link to a file.
    [[nodiscard]] virtual Win32Error deleteFile(std::wstring_view path) = 0;
    // RemoveDirectoryW: an empty folder, or a directory link (the link only).
    [[nodiscard]] virtual Win32Error removeDirectory(std::wstring_view path) = 0;
};

// Deletes every file and folder below `folder`, then the folder itself.
// Failures (a file in use, a read-only file) are not reported: the walk goes
// on, and the folder stays when something in it could not be deleted. A
// folder that does not exist changes nothing; a folder given as a link loses
// the link only.
void deleteFolderTree(FolderTreeAccess& files, std::wstring_view folder) noexcept;

}  // namespace pos

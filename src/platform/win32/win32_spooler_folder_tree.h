// The real file system under deleteFolderTree: folder listing, file and
// folder deletion, link detection. Absolute paths take the "\\?\" form, so
// paths longer than MAX_PATH work.
#pragma once

#include <string>

#include "spooler/folder_tree.h"

namespace pos::win32 {

class Win32FolderTree final : public FolderTreeAccess {
public:
    bool isLink(std::wstring_view path) override;
    Result<std::vector<FolderEntry>> list(std::wstring_view folder) override;
    Win32Error deleteFile(std::wstring_view path) override;
    Win32Error removeDirectory(std::wstring_view path) override;

    // "C:\x" -> "\\?\C:\x", "\\server\share" -> "\\?\UNC\server\share";
    // other paths unchanged.
    static std::wstring extendedPath(std::wstring_view path);
};

}  // namespace pos::win32

// A folder that the installer fills and then runs programs from with
// administrator rights. Nobody without those rights may have prepared it:
// every level below the base folder is created with a DACL that lets only
// administrators and SYSTEM write; an existing level that others could
// write has its owner and DACL reset, and the innermost one is also emptied
// and made anew; a link (reparse point) at any level is removed, never
// followed, and a real folder created in its place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace pos {

struct PreparedFolder {
    bool ready = false;
    // The levels that had to be reset (or replaced a link), for the log.
    std::vector<std::wstring> resetFolders;
};

// `folder` lies below `base` ("C:\Program Files" or a drive "C:"); a
// trailing backslash on either is allowed. The base itself is taken as is.
[[nodiscard]] PreparedFolder prepareProtectedFolder(FileSystem& files, std::wstring_view base, std::wstring_view folder);

}  // namespace pos

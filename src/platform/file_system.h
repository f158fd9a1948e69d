// Files and folders: creating, writing, enumerating and deleting, the system
// and program-files folders, WOW64 file-system redirection.
#pragma once

#include "platform/win32_error.h"

namespace pos {

class FileSystem {
public:
    virtual ~FileSystem() = default;
};

}  // namespace pos

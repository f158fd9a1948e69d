// The real Windows FileSystem service.
#pragma once

#include "platform/file_system.h"

namespace pos::win32 {

class Win32FileSystem final : public FileSystem {
public:
};

}  // namespace pos::win32

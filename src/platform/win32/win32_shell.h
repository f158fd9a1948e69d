// The real Windows Shell service.
#pragma once

#include "platform/shell.h"

namespace pos::win32 {

class Win32Shell final : public Shell {
public:
};

}  // namespace pos::win32

// Starting outside programs (ShellExecuteExW) and waiting for them.
#pragma once

#include "platform/win32_error.h"

namespace pos {

class Shell {
public:
    virtual ~Shell() = default;
};

}  // namespace pos

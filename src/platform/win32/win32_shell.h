// The real Windows Shell service: ShellExecuteExW and the started process.
#pragma once

#include "platform/shell.h"

namespace pos::win32 {

class Win32Shell final : public Shell {
public:
    Win32Error execute(const ShellExecuteRequest& request, std::unique_ptr<ShellProcess>& process) override;
};

}  // namespace pos::win32

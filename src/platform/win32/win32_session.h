// The real process session: named mutex, token membership, the common
// application-data folder and the parent's console.
#pragma once

#include "platform/session.h"

namespace pos::win32 {

class Win32Session final : public Session {
public:
    Win32Error acquireNamedLock(std::wstring_view name, std::unique_ptr<NamedLock>& lock) override;
    bool elevated() noexcept override;
    Result<std::wstring> programDataFolder() override;
    bool writeConsole(std::wstring_view text) override;
    void holdConsoleBreaks() noexcept override;
};

}  // namespace pos::win32

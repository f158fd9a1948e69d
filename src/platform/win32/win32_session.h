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
    std::unique_ptr<SessionEndHold> holdSessionEnd() override;
    bool sessionEndHeld() noexcept override;
    Win32Error blockShutdown(void* window, std::wstring_view reason) override;
    void unblockShutdown(void* window) noexcept override;
};

}  // namespace pos::win32

// The simulated Session service.
#pragma once

#include "platform/session.h"

namespace pos::sim {

class SimMachine;

class SimSession final : public Session {
public:
    explicit SimSession(SimMachine& m) : m_(m) {}
    Win32Error acquireNamedLock(std::wstring_view name, std::unique_ptr<NamedLock>& lock) override;
    bool elevated() noexcept override;
    Result<std::wstring> programDataFolder() override;
    bool writeConsole(std::wstring_view text) override;

private:
    SimMachine& m_;
};

}  // namespace pos::sim

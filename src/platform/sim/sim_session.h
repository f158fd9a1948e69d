// The simulated Session service.
#pragma once

#include "platform/session.h"

#include "platform/sim/sim_session_state.h"

namespace pos::sim {

class SimMachine;

class SimSession final : public Session {
public:
    explicit SimSession(SimMachine& m) : m_(m) {}
    Win32Error acquireNamedLock(std::wstring_view name, std::unique_ptr<NamedLock>& lock) override;
    bool elevated() noexcept override;
    Result<std::wstring> programDataFolder() override;
    bool writeConsole(std::wstring_view text) override;
    void holdConsoleBreaks() noexcept override;

private:
    SimMachine& m_;
};

// The user presses the key in the console the program was started from:
// true when the program holds it and goes on; false when the system ends
// the process there (the machine notes it in session.endedByConsoleKey).
bool pressConsoleKey(SimMachine& m, ConsoleEvent event);

}  // namespace pos::sim

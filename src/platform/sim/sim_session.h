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
    std::unique_ptr<SessionEndHold> holdSessionEnd() override;
    bool sessionEndHeld() noexcept override;
    Win32Error blockShutdown(void* window, std::wstring_view reason) override;
    void unblockShutdown(void* window) noexcept override;

private:
    SimMachine& m_;
};

// The user presses the key in the console the program was started from (or
// closes it, logs off, shuts down): true when the program holds it and goes
// on (for an end event: its handler waits for the running job's end before
// the process ends, noted in session.endWaitedForJob); false when the
// system ends the process there (noted in session.endedByConsoleKey).
bool pressConsoleKey(SimMachine& m, ConsoleEvent event);

}  // namespace pos::sim

#include "platform/sim/sim_session.h"

#include "base/text.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

class SimNamedLock final : public NamedLock {
public:
    SimNamedLock(SimMachine& m, std::wstring key) : m_(m), key_(std::move(key)) {}
    ~SimNamedLock() override {
        std::lock_guard lock(m_.mutex);
        m_.session.heldLocks.erase(key_);
    }
    SimNamedLock(const SimNamedLock&) = delete;
    SimNamedLock& operator=(const SimNamedLock&) = delete;

private:
    SimMachine& m_;
    std::wstring key_;
};

class SimSessionEndHold final : public SessionEndHold {
public:
    explicit SimSessionEndHold(SimMachine& m) : m_(m) {
        std::lock_guard lock(m_.mutex);
        ++m_.session.sessionEndHolds;
    }
    ~SimSessionEndHold() override {
        std::lock_guard lock(m_.mutex);
        --m_.session.sessionEndHolds;
    }
    SimSessionEndHold(const SimSessionEndHold&) = delete;
    SimSessionEndHold& operator=(const SimSessionEndHold&) = delete;

private:
    SimMachine& m_;
};

}  // namespace

std::unique_ptr<SessionEndHold> SimSession::holdSessionEnd() { return std::make_unique<SimSessionEndHold>(m_); }

bool SimSession::sessionEndHeld() noexcept {
    std::lock_guard guard(m_.mutex);
    return m_.session.sessionEndHolds > 0;
}

Win32Error SimSession::blockShutdown(void* window, std::wstring_view reason) {
    std::lock_guard guard(m_.mutex);
    if (auto e = m_.faults.take(L"ShutdownBlockReasonCreate")) return *e;
    if (!window) return err::kInvalidWindowHandle;
    m_.session.shutdownBlockReasons[window] = std::wstring(reason);
    return err::kSuccess;
}

void SimSession::unblockShutdown(void* window) noexcept {
    std::lock_guard guard(m_.mutex);
    m_.session.shutdownBlockReasons.erase(window);
}

Win32Error SimSession::acquireNamedLock(std::wstring_view name, std::unique_ptr<NamedLock>& lock) {
    std::lock_guard guard(m_.mutex);
    lock.reset();
    // Outside the Administrators group the process is outside the
    // namespace's boundary and can neither create nor open it.
    if (auto e = m_.faults.take(L"CreatePrivateNamespaceW", kPrivateNamespace)) return *e;
    if (!m_.session.elevated) return err::kAccessDenied;
    if (auto e = m_.faults.take(L"CreateMutexW", name)) return *e;
    std::wstring key = L"private:" + toLowerAscii(std::wstring(kPrivateNamespace) + L"\\" + std::wstring(name));
    if (!m_.session.heldLocks.insert(key).second) return err::kLockHeld;
    lock = std::make_unique<SimNamedLock>(m_, std::move(key));
    return err::kSuccess;
}

bool SimSession::elevated() noexcept {
    std::lock_guard guard(m_.mutex);
    return m_.session.elevated;
}

Result<std::wstring> SimSession::programDataFolder() {
    std::lock_guard guard(m_.mutex);
    if (auto e = m_.faults.take(L"SHGetFolderPathW", L"")) return Result<std::wstring>::failure(*e);
    return Result<std::wstring>::success(m_.session.programData);
}

bool SimSession::writeConsole(std::wstring_view text) {
    std::lock_guard guard(m_.mutex);
    if (!m_.session.hasConsole) return false;
    m_.session.console += text;
    return true;
}

void SimSession::holdConsoleBreaks() noexcept {
    std::lock_guard guard(m_.mutex);
    m_.session.consoleBreaksHeld = true;
}

bool pressConsoleKey(SimMachine& m, ConsoleEvent event) {
    // Every event goes to the same handler, as on Windows.
    std::lock_guard guard(m.mutex);
    const bool key = event == ConsoleEvent::CtrlC || event == ConsoleEvent::CtrlBreak;
    if (m.session.consoleBreaksHeld && key) return true;
    // The end events end the process once the handler returns; it returns
    // when no job is left running.
    if (m.session.consoleBreaksHeld && m.session.sessionEndHolds > 0) {
        m.session.endWaitedForJob = true;
        return true;
    }
    m.session.endedByConsoleKey = true;
    return false;
}

}  // namespace pos::sim

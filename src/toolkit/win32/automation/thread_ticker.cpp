// Thread timers without a window: WM_TIMER with the timer procedure reaches
// DispatchMessageW in any message loop of the thread, so the tick goes on
// while a modal popup or a system message box runs its own loop.
#include <map>

#include "toolkit/win32/automation/win32_automation.h"
#include "platform/win32/windows_api.h"

namespace pos::tk::win32 {
namespace {

// Tickers of the UI thread; the timer procedure runs on that thread only.
std::map<UINT_PTR, std::function<void()>>& tickers() {
    static std::map<UINT_PTR, std::function<void()>> all;
    return all;
}

void CALLBACK onTick(HWND, UINT, UINT_PTR id, DWORD) {
    auto it = tickers().find(id);
    if (it == tickers().end()) return;
    // A copy: the tick may stop its own ticker.
    const std::function<void()> tick = it->second;
    tick();
}

}  // namespace

std::uintptr_t startThreadTicker(unsigned milliseconds, std::function<void()> tick) {
    const UINT_PTR id = ::SetTimer(nullptr, 0, milliseconds, &onTick);
    if (id) tickers()[id] = std::move(tick);
    return id;
}

void stopThreadTicker(std::uintptr_t id) {
    if (!id) return;
    ::KillTimer(nullptr, id);
    tickers().erase(id);
}

}  // namespace pos::tk::win32

// Keys that act in every window of the program's UI thread. A message hook
// of that thread sees each message as a loop takes it off the queue (the
// toolkit's loops, a popup's, a system message box's) and turns a key that
// has an action into a message to a window of its own, whose procedure runs
// the action as the loop dispatches it. No loop of the toolkit knows of it.
#include <map>
#include <mutex>

#include "toolkit/win32/automation/win32_automation.h"
#include "platform/win32/windows_api.h"

namespace pos::tk::win32 {
namespace {

constexpr UINT kRunKey = WM_APP + 0x3F0;

std::mutex keysMutex;
std::map<unsigned, std::function<void()>>& keys() {
    static std::map<unsigned, std::function<void()>> all;
    return all;
}

bool hasAction(unsigned virtualKey) {
    std::lock_guard lock(keysMutex);
    return keys().count(virtualKey) != 0;
}

LRESULT CALLBACK keyWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kRunKey) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    std::function<void()> action;
    {
        std::lock_guard lock(keysMutex);
        const auto it = keys().find(static_cast<unsigned>(wParam));
        if (it == keys().end()) return 0;
        action = it->second;
    }
    // Outside the lock: the action may open a window and run its loop.
    action();
    return 0;
}

// The window the keys' actions run in: a message-only window of the thread
// that set the first key.
HWND keyWindow() {
    static const HWND window = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &keyWindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PosApplicationKeys";
        ::RegisterClassExW(&wc);
        return ::CreateWindowExW(0, wc.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 wc.hInstance, nullptr);
    }();
    return window;
}

LRESULT CALLBACK onMessage(int code, WPARAM removing, LPARAM lParam) {
    auto& message = *reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && removing == PM_REMOVE && message.message == WM_KEYDOWN &&
        hasAction(static_cast<unsigned>(message.wParam))) {
        // The key goes to no window; the loop dispatches its action instead.
        message.hwnd = keyWindow();
        message.message = kRunKey;
        message.lParam = 0;
    }
    return ::CallNextHookEx(nullptr, code, removing, lParam);
}

}  // namespace

void setApplicationKey(unsigned virtualKey, std::function<void()> action) {
    {
        std::lock_guard lock(keysMutex);
        if (action) keys()[virtualKey] = std::move(action);
        else keys().erase(virtualKey);
    }
    // The hook and the window belong to the first caller's thread, the UI
    // thread; both live until the process ends.
    static const HHOOK hook = keyWindow() ? ::SetWindowsHookExW(WH_GETMESSAGE, &onMessage, nullptr,
                                                                 ::GetCurrentThreadId())
                                          : nullptr;
    (void)hook;
}

}  // namespace pos::tk::win32

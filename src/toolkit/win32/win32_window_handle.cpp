/*
 * Passes a WindowHandle's native pointer on to the user32 message calls.
 */
#include "toolkit/win32/windows_api.h"
#include "toolkit/win32/win32_native_window.h"

namespace pos::tk::win32 {

std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    HWND hwnd = static_cast<HWND>(window.native);
    // A null or destroyed window gives 0, the same as a handler that returns 0.
    if (!hwnd || !::IsWindow(hwnd)) return 0;
    return ::SendMessageW(hwnd, message, wParam, lParam);
}

bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    HWND hwnd = static_cast<HWND>(window.native);
    // A null handle is refused here, since PostMessageW would otherwise post to the calling
    // thread's own queue.
    return hwnd && ::PostMessageW(hwnd, message, wParam, lParam) != FALSE;
}

void postQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

}  // namespace pos::tk::win32

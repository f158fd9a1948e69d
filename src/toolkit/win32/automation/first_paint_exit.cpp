// The end of the timed start: the process ends at once when the first
// skinned window has painted and the paint has reached the screen, without
// closing its windows (the bare baseline program ends the same way). A
// hook of the UI thread sees each window made and puts a procedure in
// front of every top-level one; nothing of the program knows of it.
#include <map>

#include "toolkit/win32/automation/win32_automation.h"
#include "toolkit/win32/win32_native_window.h"

namespace pos::tk::win32 {
namespace {

// The windows' own procedures, by window; the UI thread's only.
std::map<HWND, WNDPROC>& ownProcedures() {
    static std::map<HWND, WNDPROC> all;
    return all;
}

LRESULT CALLBACK inFront(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto it = ownProcedures().find(hwnd);
    if (it == ownProcedures().end()) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    const WNDPROC own = it->second;
    if (message == WM_NCDESTROY) ownProcedures().erase(it);
    const LRESULT result = ::CallWindowProcW(own, hwnd, message, wParam, lParam);
    if (message == WM_PAINT && Win32NativeWindow::fromHandle(hwnd)) {
        ::GdiFlush();
        ::TerminateProcess(::GetCurrentProcess(), 0);
    }
    return result;
}

LRESULT CALLBACK onWindowEvent(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        const CREATESTRUCTW* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        if (!(create->style & WS_CHILD)) {
            const auto own = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
            ownProcedures()[hwnd] = own;
            ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&inFront));
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

bool endProcessAfterFirstPaint() {
    static const HHOOK hook = ::SetWindowsHookExW(WH_CBT, &onWindowEvent, nullptr, ::GetCurrentThreadId());
    return hook != nullptr;
}

}  // namespace pos::tk::win32

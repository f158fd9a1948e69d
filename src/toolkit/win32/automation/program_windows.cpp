// The windows of the program as a program that drives itself finds them.
#include "toolkit/win32/automation/win32_automation.h"
#include "toolkit/win32/win32_native_window.h"

namespace pos::tk::win32 {
namespace {

// EnumWindows callback: keeps a window only when this process owns it and it is visible, and
// always returns TRUE so that the enumeration runs over every top-level window. `into` carries the
// caller's vector.
BOOL CALLBACK collectVisible(HWND hwnd, LPARAM into) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(hwnd, &process);
    if (process == ::GetCurrentProcessId() && ::IsWindowVisible(hwnd))
        reinterpret_cast<std::vector<WindowHandle>*>(into)->push_back(WindowHandle{hwnd});
    return TRUE;
}

}  // namespace

std::vector<WindowHandle> visibleProgramWindows() {
    std::vector<WindowHandle> windows;
    ::EnumWindows(&collectVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

WindowImplBase* skinnedWindow(WindowHandle window) {
    // A handle the toolkit did not make has no Win32NativeWindow, so null comes back.
    Win32NativeWindow* native = Win32NativeWindow::fromHandle(static_cast<HWND>(window.native));
    return native ? &native->window() : nullptr;
}

std::wstring windowClassName(WindowHandle window) {
    wchar_t name[256] = {};
    // GetClassNameW returns 0 on failure, which gives an empty string; a name longer than the
    // 256-character buffer is cut.
    const int length = ::GetClassNameW(static_cast<HWND>(window.native), name, 256);
    return std::wstring(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::wstring windowText(WindowHandle window) {
    HWND hwnd = static_cast<HWND>(window.native);
    const int length = ::GetWindowTextLengthW(hwnd);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // The buffer leaves room for the terminator, then shrinks to the count actually copied, which
    // can be less than the reported length.
    text.resize(static_cast<std::size_t>(::GetWindowTextW(hwnd, text.data(), length + 1)));
    return text;
}

Rect childWindowRect(WindowHandle window, std::wstring_view className) {
    const std::wstring name(className);
    HWND parent = static_cast<HWND>(window.native);
    // Only direct children of the parent are searched, and only the first match is used.
    HWND child = ::FindWindowExW(parent, nullptr, name.c_str(), nullptr);
    RECT r{};
    if (!child || !::GetWindowRect(child, &r)) return {};
    ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return Rect{r.left, r.top, r.right, r.bottom};
}

}  // namespace pos::tk::win32

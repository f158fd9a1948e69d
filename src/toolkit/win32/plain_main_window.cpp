/*
 * Registers one window class whose procedure only posts a quit message when the window is
 * destroyed, creates the top-level window from it, and can centre that window on the primary
 * screen. create must run before centerWindow, which does nothing while no window exists.
 */
#include "toolkit/win32/plain_main_window.h"

#include <string>

#include "toolkit/win32/windows_api.h"

namespace pos::tk {
namespace {

constexpr wchar_t kClassName[] = L"PosPrinterSetupMain";

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

PlainMainWindow::~PlainMainWindow() {
    const HWND hwnd = static_cast<HWND>(hwnd_);
    // IsWindow skips a window the user has already closed; destroying a live one here still posts
    // the quit message through windowProc.
    if (hwnd && ::IsWindow(hwnd)) ::DestroyWindow(hwnd);
}

void PlainMainWindow::create(std::wstring_view windowName, std::uint32_t style, std::uint32_t exStyle, int x, int y,
                             int width, int height) {
    const HINSTANCE instance = static_cast<HINSTANCE>(instance_);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);
    const std::wstring name(windowName);
    hwnd_ = ::CreateWindowExW(exStyle, kClassName, name.c_str(), style, x, y, width, height, nullptr, nullptr,
                              instance, nullptr);
}

void PlainMainWindow::centerWindow() {
    const HWND hwnd = static_cast<HWND>(hwnd_);
    if (!hwnd) return;
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    // Example: a 800-pixel window on a 1920-pixel screen lands at x = (1920 - 800) / 2 = 560.
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    ::SetWindowPos(hwnd, nullptr, (sw - w) / 2, (sh - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace pos::tk

// The Win32 window's placement, visibility, modal loop and end, and its
// drawing into a device context.
#include "toolkit/win32/win32_native_window.h"
#include "toolkit/win32/win32_painter.h"
#include "toolkit/window/window_impl_base.h"

namespace pos::tk::win32 {

void Win32NativeWindow::show(bool visible, bool activate) {
    // SW_SHOWNA shows the window without activating it.
    if (hwnd_) ::ShowWindow(hwnd_, visible ? (activate ? SW_SHOW : SW_SHOWNA) : SW_HIDE);
}

bool Win32NativeWindow::isVisible() const { return hwnd_ && ::IsWindowVisible(hwnd_); }

Rect Win32NativeWindow::windowRect() const {
    RECT r{};
    if (hwnd_) ::GetWindowRect(hwnd_, &r);
    // Without a window the rectangle is all zeros.
    return Rect{r.left, r.top, r.right, r.bottom};
}

void Win32NativeWindow::setWindowRect(const Rect& r, bool activate) {
    if (hwnd_)
        ::SetWindowPos(hwnd_, nullptr, r.left, r.top, r.width(), r.height(),
                       SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE));
}

// The area to centre on: the owner's window rectangle when the owner is a visible, not minimised
// window, and otherwise the work area of this window's monitor, or the primary one.
Rect Win32NativeWindow::centreArea(WindowHandle owner) const {
    HWND o = static_cast<HWND>(owner.native);
    RECT r{};
    if (o && ::IsWindow(o) && ::IsWindowVisible(o) && !::IsIconic(o)) {
        ::GetWindowRect(o, &r);
        return Rect{r.left, r.top, r.right, r.bottom};
    }
    MONITORINFO mi{};
            mi.cbSize = sizeof(mi);
    ::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &mi);
    return Rect{mi.rcWork.left, mi.rcWork.top, mi.rcWork.right, mi.rcWork.bottom};
}

void Win32NativeWindow::setTitle(std::wstring_view title) {
    if (hwnd_) ::SetWindowTextW(hwnd_, std::wstring(title).c_str());
}

void Win32NativeWindow::minimize() {
    if (hwnd_) ::SendMessageW(hwnd_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

// Disables an owner that was enabled, shows the window and pumps messages until this window is
// destroyed, then enables the owner again unless destroy already did. Returns the window's close
// code, also when there is no window at all.
int Win32NativeWindow::runModal() {
    HWND self = hwnd_;
    if (!self) return window_.closeCode();
    HWND owner = ::GetWindow(self, GW_OWNER);
    if (owner && ::IsWindowEnabled(owner)) {
        modalOwner_ = owner;
        ::EnableWindow(owner, FALSE);
    }
    ::ShowWindow(self, SW_SHOWNORMAL);
    MSG msg;
    while (::IsWindow(self)) {
        if (getMessageAlertable(msg) == 0) {
            // The quit message belongs to the outer loop: put it back.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Tab, Escape and Enter in native edits go to the skinned window instead of the edit.
        if (preTranslateMessage(msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    if (modalOwner_) {
        ::EnableWindow(modalOwner_, TRUE);
        modalOwner_ = nullptr;
    }
    return window_.closeCode();
}

void Win32NativeWindow::destroy() {
    if (!hwnd_) return;
    // The owner is enabled first, so activation returns to it and not to
    // some other program's window.
    if (modalOwner_) {
        ::EnableWindow(modalOwner_, TRUE);
        modalOwner_ = nullptr;
    }
    ::DestroyWindow(hwnd_);
}

bool Win32NativeWindow::isAlive() const { return hwnd_ && ::IsWindow(hwnd_); }

void Win32NativeWindow::paintNow() {
    if (hwnd_) ::UpdateWindow(hwnd_);
}

int Win32NativeWindow::systemDpi() const {
    using GetDpi = UINT(WINAPI*)(HWND);
    // GetDpiForWindow is looked up at run time, once, as user32 may not export it; without it or
    // without a window, the screen's horizontal DPI is used, with 96 as the last fallback.
    static const auto getDpiForWindow = reinterpret_cast<GetDpi>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow && hwnd_)
        if (const UINT dpi = getDpiForWindow(hwnd_); dpi > 0) return static_cast<int>(dpi);
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

void Win32NativeWindow::drawTree(HDC dc, const Rect& area) {
    // The percent scale comes from the manager's DPI; if kDefaultDpi is 96, a DPI of 144 gives
    // 150.
    Win32Painter painter(dc, host_.images(), host_.fonts(), window_.paintManager().dpi() * 100 / kDefaultDpi);
    // Opaque white first, so transparent parts of the tree show white rather than the bitmap's
    // earlier contents.
    painter.fillRect(area, 0xFFFFFFFFu);
    window_.paintManager().paint(painter, area);
}

// Draws the whole client area, then has each visible native child print itself on top at its own
// position.
void Win32NativeWindow::renderTo(HDC dc) {
    RECT rc;
    ::GetClientRect(hwnd_, &rc);
    drawTree(dc, Rect{0, 0, rc.right, rc.bottom});
    // The native children (edits, rich edits) draw themselves at their place.
    for (HWND child = ::GetWindow(hwnd_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child)) continue;
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        // Each child gets the context as it was: what one leaves set (a
        // clip, a font) must not reach the next.
        const int saved = ::SaveDC(dc);
        ::SetViewportOrgEx(dc, r.left, r.top, nullptr);
        ::SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
        ::RestoreDC(dc, saved);
    }
}

}  // namespace pos::tk::win32

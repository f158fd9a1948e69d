// A picture of a window, saved as a PNG with GDI+'s encoder.
#include "base/scope_exit.h"
#include "toolkit/win32/gdiplus_api.h"
#include "toolkit/win32/automation/win32_automation.h"
#include "toolkit/win32/win32_native_window.h"

namespace pos::tk::win32 {
namespace {

// The PNG encoder of GDI+ (ImageCodecInfo of "image/png").
constexpr CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

}  // namespace

bool saveWindowPng(WindowHandle window, const std::wstring& path, std::wstring& error) {
    HWND hwnd = static_cast<HWND>(window.native);
    if (!hwnd || !::IsWindow(hwnd) || !::IsWindowVisible(hwnd)) {
        error = L"the window is not shown";
        return false;
    }
    ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    // A skinned window draws its frame itself (its client area is the whole
    // window); another window's frame may be the window manager's, so its
    // picture is its client area.
    Win32NativeWindow* native = Win32NativeWindow::fromHandle(hwnd);
    RECT r{};
    ::GetClientRect(hwnd, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) {
        error = L"the window has no size";
        return false;
    }
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    const ScopeExit release([&] {
        if (bitmap) ::DeleteObject(bitmap);
        if (memory) ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
    });
    if (!memory || !bitmap) {
        error = L"no bitmap of " + std::to_wstring(width) + L"x" + std::to_wstring(height);
        return false;
    }
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    BOOL copied = TRUE;
    if (native) {
        // A skinned window draws itself into the picture: no other window,
        // nor how the screen is read, changes it.
        native->renderTo(memory);
    } else {
        // Any other window (a system message box) as its device context holds it.
        HDC source = ::GetDC(hwnd);
        copied = source && ::BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
        if (source) ::ReleaseDC(hwnd, source);
    }
    ::SelectObject(memory, old);
    if (!copied) {
        error = L"the screen could not be read (" + std::to_wstring(::GetLastError()) + L")";
        return false;
    }
    ensureGdiplus();
    Gdiplus::Bitmap image(bitmap, nullptr);
    const Gdiplus::Status status = image.Save(path.c_str(), &kPngEncoder, nullptr);
    if (status != Gdiplus::Ok) {
        error = L"GDI+ could not write " + path + L" (status " + std::to_wstring(static_cast<int>(status)) + L")";
        return false;
    }
    return true;
}

}  // namespace pos::tk::win32

/*
 * Keeps a layered, click-through popup the size of the host window plus the scaled shadow reach on
 * every side, painted with the shadow image through a Win32Painter into a premultiplied bitmap and
 * handed to UpdateLayeredWindow. follow() drives it: it hides the shadow while the host is hidden,
 * minimised or maximised, repaints only when the size or DPI changes, and keeps the shadow
 * directly below the host. Under Wine each change instead hides the shadow and starts a timer,
 * which shadowProc turns into settled(), where the shadow is repainted over a copy of the screen
 * and shown again. The popup's user data points back at its WindowShadow.
 */
#include "toolkit/win32/win32_shadow.h"

#include <cstring>

#include "toolkit/win32/alpha_bitmap.h"
#include "toolkit/win32/win32_host.h"
#include "toolkit/win32/win32_painter.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk::win32 {
namespace {

constexpr wchar_t kShadowClass[] = L"PosTkShadow";
// Each SetTimer with this id in follow() restarts the 250 ms wait, so settled() runs 250 ms after
// the last change.
constexpr UINT_PTR kSettleTimer = 1;

LRESULT CALLBACK shadowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kSettleTimer) {
        ::KillTimer(hwnd, kSettleTimer);
        // The user data is set only after CreateWindowExW returns, so it may still be zero here.
        if (auto* self = reinterpret_cast<WindowShadow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA))) self->settled();
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

void registerShadowClass() {
    static bool done = false;
    if (done) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &shadowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kShadowClass;
    // Counts as done only on success or when the class already exists; any other failure is tried
    // again on the next create().
    done = ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Wine shows a layered window's translucent pixels opaque (unless a
// compositing window manager runs): there the shadow is blended beforehand
// over a copy of the screen beneath it, taken while the shadow is hidden,
// and shown again once the window has stopped moving.
bool translucencyUnreliable() {
    // Worked out once per process: the check is for an ntdll export that Wine provides.
    static const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

}  // namespace

WindowShadow::~WindowShadow() { destroy(); }

void WindowShadow::create(HWND host, Win32Host& painterHost, const ImageRef& image, int size, const Rect& corner) {
    // An earlier shadow window is destroyed first, so create() may be called again; after the
    // early return there is no shadow window and follow() does nothing.
    destroy();
    if (!host || image.empty() || size <= 0) return;
    registerShadowClass();
    host_ = host;
    painterHost_ = &painterHost;
    image_ = image;
    // The image's own corners win; the given corner fills in only when the image has none.
    if (image_.corner == Rect{}) image_.corner = corner;
    size_ = size;
    // Owned by the window's owner, not by the window: an owned window always
    // lies above its owner, and the shadow has to lie below.
    shadow_ = ::CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kShadowClass,
                                L"", WS_POPUP, 0, 0, 0, 0, ::GetWindow(host, GW_OWNER), nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
    if (shadow_) ::SetWindowLongPtrW(shadow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void WindowShadow::destroy() {
    if (shadow_ && ::IsWindow(shadow_)) ::DestroyWindow(shadow_);
    shadow_ = nullptr;
    host_ = nullptr;
    // Zeroing the painted size makes the next follow() see a change and repaint.
    painted_ = SIZE{};
}

bool WindowShadow::place(RECT& at) const {
    if (!shadow_ || !host_) return false;
    // Hidden, minimised and maximised windows get no shadow; false makes follow() hide it.
    if (!::IsWindowVisible(host_) || ::IsIconic(host_) || ::IsZoomed(host_)) return false;
    RECT r;
    ::GetWindowRect(host_, &r);
    const int s = painterHost_->manager().scale(size_);
    // E.g. size 10 at 144 DPI scales to 15, so a window at (100,100)-(500,400) gets a shadow at
    // (85,85)-(515,415), 430 by 330.
    at = RECT{r.left - s, r.top - s, r.right + s, r.bottom + s};
    return true;
}

void WindowShadow::follow() {
    RECT at;
    if (!place(at)) {
        if (shadow_) ::ShowWindow(shadow_, SW_HIDE);
        return;
    }
    const SIZE want{at.right - at.left, at.bottom - at.top};
    // The position counts only on the Wine path, where the pixels hold the screen beneath and go
    // stale when the shadow moves.
    const bool changed = want.cx != painted_.cx || want.cy != painted_.cy || at.left != paintedAt_.x ||
                         at.top != paintedAt_.y || painterHost_->manager().dpi() != paintedScale_;
    if (translucencyUnreliable()) {
        if (changed || !::IsWindowVisible(shadow_)) {
            ::ShowWindow(shadow_, SW_HIDE);
            ::SetTimer(shadow_, kSettleTimer, 250, nullptr);
        } else {
            ::SetWindowPos(shadow_, host_, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        }
        return;
    }
    // Elsewhere the pixels do not depend on the position, so a move only repositions; the size
    // comes from UpdateLayeredWindow, hence SWP_NOSIZE, and inserting after host_ puts the shadow
    // just below the window.
    if (want.cx != painted_.cx || want.cy != painted_.cy || painterHost_->manager().dpi() != paintedScale_) repaint(at);
    ::SetWindowPos(shadow_, host_, at.left, at.top, want.cx, want.cy, SWP_NOACTIVATE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // Recorded for the position check on the Wine path.
    paintedAt_ = POINT{at.left, at.top};
}

void WindowShadow::settled() {
    RECT at;
    if (!place(at)) return;
    // The shadow is still hidden here, so the screen copy taken in repaint() shows what lies
    // beneath it rather than the shadow itself.
    repaint(at);
    ::SetWindowPos(shadow_, host_, at.left, at.top, at.right - at.left, at.bottom - at.top,
                   SWP_NOACTIVATE | SWP_NOSIZE | SWP_SHOWWINDOW);
    paintedAt_ = POINT{at.left, at.top};
}

void WindowShadow::repaint(const RECT& at) {
    const int w = at.right - at.left, h = at.bottom - at.top;
    if (w <= 0 || h <= 0) return;
    // E.g. 144 DPI gives 150 %, which the painter uses for nine-part corners and larger picture
    // files.
    const int percent = painterHost_->manager().dpi() * 100 / kDefaultDpi;
    Gdiplus::Bitmap picture(w, h, PixelFormat32bppPARGB);
    {
        // Scoped so the painter is gone before LockBits reads the bitmap.
        Win32Painter painter(picture, painterHost_->images(), painterHost_->fonts(), percent);
        painter.drawImage(image_, Rect{0, 0, w, h}, 0);
    }
    HDC screen = ::GetDC(nullptr);
    AlphaBitmap layer(w, h);
    Gdiplus::BitmapData data{};
    Gdiplus::Rect all(0, 0, w, h);
    if (layer.ok() && picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) == Gdiplus::Ok) {
        const bool blend = translucencyUnreliable();
        // Only under Wine does the layer start as the screen under the shadow's rectangle;
        // otherwise every row is overwritten by the copy below.
        if (blend) ::BitBlt(layer.dc(), 0, 0, w, h, screen, at.left, at.top, SRCCOPY);
        ::GdiFlush();
        for (int y = 0; y < h; ++y) {
            std::uint32_t* out = layer.row(y);
            const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<std::uint8_t*>(data.Scan0) + y * data.Stride);
            if (!blend) {
                // The painted pixels are already premultiplied, as UpdateLayeredWindow with
                // AC_SRC_ALPHA wants them.
                std::memcpy(out, in, static_cast<std::size_t>(w) * 4);
                continue;
            }
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = in[x], a = p >> 24, under = out[x];
                // Pixels the shadow does not cover are written as zero.
                if (a == 0) {
                    out[x] = 0;
                    continue;
                }
                // Premultiplied source-over: e.g. a channel of 64 with alpha 128 over a screen
                // value of 200 gives 64 + 200 * 127 / 255 = 163, capped at 255.
                auto channel = [&](int shift) {
                    return std::min<std::uint32_t>(255, ((p >> shift) & 0xFF) + ((under >> shift) & 0xFF) * (255 - a) / 255);
                };
                // The result is fully opaque, since the screen beneath is already mixed in.
                out[x] = 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
            }
        }
        picture.UnlockBits(&data);
        POINT to{at.left, at.top}, from{0, 0};
        SIZE size{w, h};
        // Constant alpha 255 with AC_SRC_ALPHA: only each pixel's own alpha decides.
        BLENDFUNCTION alpha{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::UpdateLayeredWindow(shadow_, screen, &to, &size, layer.dc(), &from, 0, &alpha, ULW_ALPHA);
        // Set only when the layer was built, so after a failure painted_ still differs from the
        // wanted size and the next follow() tries again.
        painted_ = size;
        paintedScale_ = painterHost_->manager().dpi();
    }
    ::ReleaseDC(nullptr, screen);
}

}  // namespace pos::tk::win32

/*
 * Creates and drives the backend's borderless window. A window class is registered once per name,
 * and the static procedure finds the object that was stored on the handle at WM_NCCREATE and
 * forwards each message to handle. handle gives the window's own handleMessage the first look and
 * only then applies defaults for frame, hit testing, sizing, painting, mouse, keyboard, timers and
 * edit notifications. Painting goes through an off-screen bitmap, and the drop shadow is made by a
 * private message posted after the first paint. A single tooltip tool covers the whole client area
 * and gets new text as the cursor moves between controls.
 */
#include "toolkit/win32/win32_native_window.h"

#include <commctrl.h>
#include <windowsx.h>


#include <set>

#include "toolkit/win32/program_icon.h"
#include "toolkit/win32/win32_painter.h"
#include "toolkit/window/system_messages.h"
#include "toolkit/window/window_impl_base.h"

namespace pos::tk::win32 {
namespace {

// Property under which each of these windows stores its object; fromHandle and preTranslateMessage
// use it to recognise toolkit windows, and it is removed at WM_NCDESTROY.
constexpr wchar_t kWindowProp[] = L"PosTkWindow";

// Signed coordinates from a mouse message's lParam, so points left of or above the client area, as
// happen under capture, come out negative.
Point clientPoint(LPARAM lParam) { return Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Private to these windows: make the shadow now (posted after the first
// paint).
UINT makeShadowMessage() {
    // Registered on first use only; RegisterWindowMessageW returns the same id for the same name
    // every time.
    static const UINT id = ::RegisterWindowMessageW(L"PosTkMakeShadow");
    return id;
}

void registerClass(const std::wstring& name, WNDPROC proc) {
    // Names whose class is known to exist; a registration that fails for any reason other than an
    // existing class is not recorded, so a later create tries again.
    static std::set<std::wstring> done;
    if (done.count(name)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hIcon = programIcon(::GetSystemMetrics(SM_CXICON));
    wc.hIconSm = programIcon(::GetSystemMetrics(SM_CXSMICON));
    wc.lpszClassName = name.c_str();
    // A class that already exists under this name counts as registered too.
    if (::RegisterClassExW(&wc) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS) done.insert(name);
}

}  // namespace

// The host is built from the paint manager and its resources before any window exists; it only
// gets its handle once WM_NCCREATE arrives.
Win32NativeWindow::Win32NativeWindow(WindowImplBase& window)
    : window_(window), host_(window.paintManager(), window.paintManager().resources()) {}

Win32NativeWindow::~Win32NativeWindow() {
    // hwnd_ is already null when the window was destroyed by any other path, because WM_NCDESTROY
    // clears it; otherwise DestroyWindow sends that message before the object goes.
    if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

bool Win32NativeWindow::create(WindowHandle owner, std::wstring_view className, std::wstring_view title,
                               std::uint32_t style, std::uint32_t exStyle, const Rect& rect) {
    // Process-wide setup has to be done before the first class registration and window creation.
    ensureProcessSetup();
    // An empty class name falls back to the shared default class.
    const std::wstring cls = className.empty() ? std::wstring(L"PosTkWindow") : std::wstring(className);
    registerClass(cls, &Win32NativeWindow::proc);
    const std::wstring text(title);
    // The window paints its whole client area; its native children (edits,
    // rich edits) must be left out of that or the paint covers them.
    style |= WS_CLIPCHILDREN;
    ::CreateWindowExW(exStyle, cls.c_str(), text.c_str(), style, rect.left, rect.top, rect.width(), rect.height(),
                      static_cast<HWND>(owner.native), nullptr, ::GetModuleHandleW(nullptr), this);
    // Success is judged by hwnd_, which proc sets during WM_NCCREATE inside CreateWindowExW, and
    // which WM_NCDESTROY clears again if creation is abandoned later; the handle CreateWindowExW
    // returns is not used.
    return hwnd_ != nullptr;
}

LRESULT CALLBACK Win32NativeWindow::proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE carries the object passed as lpCreateParams; binding it to the handle here lets
    // every later message reach it, while earlier ones such as WM_GETMINMAXINFO find no object.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32NativeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        self->host_.attach(hwnd);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        ::SetPropW(hwnd, kWindowProp, reinterpret_cast<HANDLE>(self));
    }
    auto* self = reinterpret_cast<Win32NativeWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages before WM_NCCREATE, and after WM_NCDESTROY clears the pointer, get only default
    // handling.
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

Win32NativeWindow* Win32NativeWindow::fromHandle(HWND hwnd) {
    if (!hwnd || !::IsWindow(hwnd)) return nullptr;
    // Only windows carrying the property give an object; any other window gives null.
    return static_cast<Win32NativeWindow*>(::GetPropW(hwnd, kWindowProp));
}

LRESULT Win32NativeWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // The private message posted by paint after the first paint: the shadow window is created from
    // the look and placed around this window.
    if (message == makeShadowMessage()) {
        const WindowLook& look = window_.paintManager().look();
        shadow_.create(hwnd_, host_, look.shadowImage, look.shadowSize, look.shadowCorner);
        shadow_.follow();
        return 0;
    }
    // The caches are remade before the window's handler sees the message, so it already draws at
    // the new DPI; there is no return here, so the message goes on to that handler and the
    // defaults.
    if (message == WM_DPICHANGED) {
        host_.dpiChanged();
        // Only unowned windows, which appear in the task bar, get the program icons.
        if (!::GetWindow(hwnd_, GW_OWNER)) setProgramIcons(hwnd_);
    }
    // The paint manager learns the real client size before the window's handler sees WM_CREATE, so
    // layout during creation uses it.
    if (message == WM_CREATE) {
        RECT rc;
        ::GetClientRect(hwnd_, &rc);
        window_.paintManager().setClientSize(Size{rc.right, rc.bottom});
    }
    bool handled = false;
    // The window's own handler runs first for every message; handled decides whether the defaults
    // below are skipped.
    const LRESULT result = window_.handleMessage(message, wParam, lParam, handled);
    // WM_CREATE always returns 0 here, whatever the window's handler reported, once the shadow
    // choice, region, icons and tooltip are set up.
    if (message == WM_CREATE) {
        const WindowLook& look = window_.paintManager().look();
        // The shadow is a window of its own: it is made once the window has
        // painted, so that the window itself appears sooner.
        if (look.showShadow && !look.shadowImage.empty())
            shadowPending_ = true;
        else if (look.showShadow)
            ::SetClassLongPtrW(hwnd_, GCL_STYLE, ::GetClassLongPtrW(hwnd_, GCL_STYLE) | CS_DROPSHADOW);
        // Round corners need the window rectangle, which exists now.
        updateRegion();
        // A window of its own in the task bar shows the program's icon at its DPI.
        if (!::GetWindow(hwnd_, GW_OWNER)) setProgramIcons(hwnd_);
        // One tooltip window for the whole client area, owned by this window; it starts inactive
        // with empty text, and updateToolTip later sets its text and turns it on.
        toolTip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                     0, 0, 0, 0, hwnd_, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        if (toolTip_) {
            TTTOOLINFOW ti{};
            ti.cbSize = TTTOOLINFOW_V2_SIZE;
            // The whole window is the tool, and TTF_SUBCLASS lets the tooltip watch this window's
            // mouse messages itself.
            ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            ti.hwnd = hwnd_;
            ti.uId = reinterpret_cast<UINT_PTR>(hwnd_);
            ti.lpszText = const_cast<wchar_t*>(L"");
            ::SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
            ::SendMessageW(toolTip_, TTM_ACTIVATE, FALSE, 0);
        }
        return 0;
    }
    // From here on, only messages the window's handler left unhandled.
    if (handled) return result;
    CPaintManagerUI& m = window_.paintManager();
    switch (message) {
        case WM_NCCALCSIZE:
            // The layout draws the whole window, frame included.
            if (wParam) return 0;
            break;
        case WM_NCACTIVATE:
            // Returning TRUE without default handling keeps the system from drawing an active or
            // inactive frame; a minimised window gets the default.
            if (!::IsIconic(hwnd_)) return TRUE;
            break;
        case WM_NCPAINT:
            // The system draws nothing outside the client area.
            return 0;
        case WM_NCHITTEST:
            return hitTest(lParam);
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            const WindowLook& look = m.look();
            // The look's limits are unscaled; a value of zero or less leaves the system's own
            // value in place.
            if (look.minInfo.cx > 0) info->ptMinTrackSize.x = m.scale(look.minInfo.cx);
            if (look.minInfo.cy > 0) info->ptMinTrackSize.y = m.scale(look.minInfo.cy);
            if (look.maxInfo.cx > 0) info->ptMaxTrackSize.x = m.scale(look.maxInfo.cx);
            if (look.maxInfo.cy > 0) info->ptMaxTrackSize.y = m.scale(look.maxInfo.cy);
            MONITORINFO mi{};
            mi.cbSize = sizeof(mi);
            if (::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &mi)) {
                // A maximised window fills its monitor's work area, so the task bar stays visible;
                // ptMaxPosition is relative to the monitor's origin.
                info->ptMaxPosition = {mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top};
                info->ptMaxSize = {mi.rcWork.right - mi.rcWork.left, mi.rcWork.bottom - mi.rcWork.top};
            }
            return 0;
        }
        case WM_SIZE:
            // LOWORD and HIWORD are unsigned 16-bit parts, so the size is never negative.
            m.setClientSize(Size{LOWORD(lParam), HIWORD(lParam)});
            updateRegion();
            ::InvalidateRect(hwnd_, nullptr, FALSE);
            return 0;
        case WM_WINDOWPOSCHANGED:
            // The shadow window moves and resizes with this one; default handling still follows,
            // which sends WM_SIZE and WM_MOVE.
            shadow_.follow();
            break;
        case WM_ERASEBKGND:
            // Nothing is erased: paint covers every dirty pixel from its bitmap, and erasing first
            // would only flicker.
            return 1;
        case WM_PAINT:
            paint();
            return 0;
        case WM_MOUSEMOVE:
            // Leave tracking is asked for once per entry; WM_MOUSELEAVE clears the flag so the
            // next move asks again.
            if (!trackingMouse_) {
                TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd_, 0};
                trackingMouse_ = ::TrackMouseEvent(&tme) != FALSE;
            }
            m.onMouseMove(clientPoint(lParam));
            updateToolTip();
            return 0;
        case WM_MOUSELEAVE:
            trackingMouse_ = false;
            m.onMouseLeave();
            return 0;
        case WM_LBUTTONDOWN:
        // Capture keeps moves and the button-up arriving while the button is held outside the
        // window; a double click counts as a press.
        case WM_LBUTTONDBLCLK:
            ::SetCapture(hwnd_);
            m.onMouseDown(clientPoint(lParam));
            // Runs after the manager has moved its focus, so a click on a control with a native
            // peer leaves the keyboard focus with that peer.
            keepKeyboardFocus();
            return 0;
        case WM_LBUTTONUP:
            if (::GetCapture() == hwnd_) ::ReleaseCapture();
            m.onMouseUp(clientPoint(lParam));
            return 0;
        case WM_MOUSEWHEEL: {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ::ScreenToClient(hwnd_, &p);
            // Wheel positions come in screen coordinates, unlike the other mouse messages.
            m.onMouseWheel(Point{p.x, p.y}, GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        }
        case WM_KEYDOWN:
            // A key the manager used keeps the keyboard focus on the window; any other key goes on
            // to DefWindowProcW.
            if (m.onKeyDown(static_cast<unsigned>(wParam), ::GetKeyState(VK_SHIFT) < 0)) {
                keepKeyboardFocus();
                return 0;
            }
            break;
        case WM_TIMER:
            // The host maps the timer id back to its control.
            host_.onTimer(wParam);
            return 0;
        case WM_COMMAND:
            // Change and focus notifications from native edit children go to the host, which knows
            // the edits by handle.
            if (HIWORD(wParam) == EN_CHANGE) host_.onEditChanged(reinterpret_cast<HWND>(lParam));
            else if (HIWORD(wParam) == EN_SETFOCUS) host_.onEditFocused(reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_DESTROY:
            // The shadow and the tooltip belong to this window and go with it.
            shadow_.destroy();
            if (toolTip_) ::DestroyWindow(toolTip_);
            toolTip_ = nullptr;
            break;
        // Last message for this handle: the object is unbound so later messages and fromHandle no
        // longer reach it, and hwnd_ is cleared so the destructor does not destroy the window
        // again.
        case WM_NCDESTROY:
            ::RemovePropW(hwnd_, kWindowProp);
            ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
            host_.attach(nullptr);
            hwnd_ = nullptr;
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

// A resize code when the point lies within the scaled size box of an edge, corners before sides;
// HTCAPTION inside the caption area unless a clickable control or an ancestor of it is under the
// point; otherwise HTCLIENT. Example: a scaled box of 6 on each side makes a point 3 from the left
// and 2 from the top HTTOPLEFT.
LRESULT Win32NativeWindow::hitTest(LPARAM lParam) const {
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ScreenToClient(hwnd_, &pt);
    RECT client;
    ::GetClientRect(hwnd_, &client);
    CPaintManagerUI& m = window_.paintManager();
    const WindowLook& look = m.look();
    // There is no resize border while maximised or when the look has no size box.
    if (!::IsZoomed(hwnd_) && look.sizeBox != Rect{}) {
        const Rect box = m.scale(look.sizeBox);
        const bool left = pt.x < client.left + box.left, right = pt.x >= client.right - box.right;
        const bool top = pt.y < client.top + box.top, bottom = pt.y >= client.bottom - box.bottom;
        if (top && left) return HTTOPLEFT;
        if (top && right) return HTTOPRIGHT;
        if (bottom && left) return HTBOTTOMLEFT;
        if (bottom && right) return HTBOTTOMRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
    }
    const Rect cap = m.scale(look.caption);
    // The caption's bottom is measured from the client top, so it is the caption's height, while
    // left and right are insets; a caption of {0,0,0,32} unscaled covers rows 0 to 31 across the
    // full width.
    const Rect captionArea{client.left + cap.left, client.top + cap.top, client.right - cap.right, client.top + cap.bottom};
    if (captionArea.contains(Point{pt.x, pt.y})) {
        // Buttons, options and edits in the caption still take their clicks.
        for (Control* c = m.findControlAt(Point{pt.x, pt.y}); c; c = c->parent())
            if (c->isClickable()) return HTCLIENT;
        return HTCAPTION;
    }
    return HTCLIENT;
}

// Double-buffered: the tree draws into a bitmap of the whole client size, but only the dirty
// rectangle is drawn and copied to the screen. A client area of zero size, as when minimised,
// draws nothing but still ends the paint.
void Win32NativeWindow::paint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd_, &ps);
    RECT rc;
    ::GetClientRect(hwnd_, &rc);
    if (rc.right > 0 && rc.bottom > 0) {
        HDC mem = ::CreateCompatibleDC(dc);
        HBITMAP bitmap = ::CreateCompatibleBitmap(dc, rc.right, rc.bottom);
        HGDIOBJ old = ::SelectObject(mem, bitmap);
        const Rect dirty{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
        drawTree(mem, dirty);
        ::BitBlt(dc, dirty.left, dirty.top, dirty.width(), dirty.height(), mem, dirty.left, dirty.top, SRCCOPY);
        ::SelectObject(mem, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(mem);
    }
    ::EndPaint(hwnd_, &ps);
    // The first paint posts the shadow request, so that this paint reaches the screen before the
    // shadow window is made.
    if (shadowPending_) {
        shadowPending_ = false;
        ::PostMessageW(hwnd_, makeShadowMessage(), 0, 0);
    }
}

// Clips the window to a rounded rectangle at the scaled corner size, a corner height of zero or
// less taking the width; maximised windows and looks without round corners are left alone.
void Win32NativeWindow::updateRegion() {
    const Size corner = window_.paintManager().look().roundCorner;
    if (!hwnd_ || corner.cx <= 0 || ::IsZoomed(hwnd_)) return;
    RECT r;
    ::GetWindowRect(hwnd_, &r);
    CPaintManagerUI& m = window_.paintManager();
    // The extra pixel on width and height is there because CreateRoundRectRgn leaves out the right
    // and bottom edges.
    HRGN region = ::CreateRoundRectRgn(0, 0, r.right - r.left + 1, r.bottom - r.top + 1, m.scale(corner.cx),
                                       m.scale(corner.cy > 0 ? corner.cy : corner.cx));
    ::SetWindowRgn(hwnd_, region, TRUE);  // the system owns the region now
}

// Finds the control under the cursor, or its nearest ancestor, that has a tooltip; the tooltip is
// changed only when that control or its displayed text differs from last time, and it is turned
// off when there is no text.
void Win32NativeWindow::updateToolTip() {
    if (!toolTip_) return;
    POINT p;
    ::GetCursorPos(&p);
    ::ScreenToClient(hwnd_, &p);
    Control* c = window_.paintManager().findControlAt(Point{p.x, p.y});
    while (c && c->toolTip().empty()) c = c->parent();
    const std::wstring text = c ? c->displayToolTip() : std::wstring();
    if (c == toolTipFor_ && text == toolTipText_) return;
    toolTipFor_ = c;
    toolTipText_ = text;
    TTTOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = hwnd_;
    ti.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    ti.lpszText = toolTipText_.data();
    ::SendMessageW(toolTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    ::SendMessageW(toolTip_, TTM_ACTIVATE, text.empty() ? FALSE : TRUE, 0);
}

// Takes the keyboard focus for the window, so that keys reach the manager, unless the manager's
// focused control has a native peer that must keep it.
void Win32NativeWindow::keepKeyboardFocus() {
    Control* f = window_.paintManager().focused();
    if ((!f || !f->peer()) && hwnd_ && ::GetFocus() != hwnd_) ::SetFocus(hwnd_);
}

// Only Tab, Escape and Enter pressed in a child of a toolkit window are redirected: the root
// window gets the same WM_KEYDOWN at once and the child never sees it. Keys on the root window
// itself are dispatched as usual.
bool preTranslateMessage(MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    if (message.wParam != VK_TAB && message.wParam != VK_ESCAPE && message.wParam != VK_RETURN) return false;
    HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    // GA_ROOT gives the top-level window; the property marks it as one of these windows.
    if (!root || root == message.hwnd || !::GetPropW(root, kWindowProp)) return false;
    ::SendMessageW(root, WM_KEYDOWN, message.wParam, message.lParam);
    return true;
}

}  // namespace pos::tk::win32

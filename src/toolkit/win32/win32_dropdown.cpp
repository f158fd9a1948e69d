/*
 * Opens a popup under a combo that lists its rows, paints them double-buffered and handles mouse
 * and keys while holding the mouse capture. Win32Host owns the box: open stores the object in
 * GWLP_USERDATA so proc can route messages, and close asks the host to delete it. The destructor
 * clears that pointer, releases the capture, destroys the popup and clears the combo's
 * dropped-down state. closing_ keeps the capture loss caused by that teardown from starting a
 * second close.
 */
#include "toolkit/win32/win32_dropdown.h"

#include "toolkit/controls/combo.h"
#include "toolkit/win32/win32_host.h"
#include "toolkit/win32/win32_painter.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk::win32 {
namespace {

constexpr wchar_t kClass[] = L"PosTkDropDown";

void registerClass(WNDPROC proc) {
    // Registration happens once per process; later opens reuse the class.
    static bool done = false;
    if (done) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // CS_DROPSHADOW gives the popup a shadow.
    wc.style = CS_DROPSHADOW;
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.lpszClassName = kClass;
    ::RegisterClassExW(&wc);
    done = true;
}

}  // namespace

std::unique_ptr<DropDown> DropDown::open(Win32Host& host, Combo& combo) {
    // An empty combo gets no box; the sizing below reads the first row.
    if (combo.count() == 0) return nullptr;
    registerClass(&DropDown::proc);
    std::unique_ptr<DropDown> d(new DropDown(host, combo));
    CPaintManagerUI& m = host.manager();
    const Control* first = combo.itemAt(0);
    // Rows take the first item's fixed height, or 24, scaled, but never less than a scaled 16.
    d->rowHeight_ = std::max(m.scale(first->fixedHeight() > 0 ? first->fixedHeight() : 24), m.scale(16));
    const int maxHeight = std::max(d->rowHeight_, m.scale(combo.dropBoxHeight() > 0 ? combo.dropBoxHeight() : 150));
    // Example at 100 %: a 150-pixel box with 24-pixel rows shows 6 rows, then clamped to the row
    // count and to at least 1.
    d->visible_ = std::max(1, std::min(combo.count(), maxHeight / d->rowHeight_));
    // Puts the selection on the last visible row: selection 9, 6 visible, 20 rows gives first 4;
    // no selection (-1) clamps to 0.
    d->first_ = std::clamp(combo.curSel() - d->visible_ + 1, 0, std::max(0, combo.count() - d->visible_));
    POINT origin{combo.pos().left, combo.pos().bottom};
    ::ClientToScreen(host.hwnd(), &origin);
    const int width = combo.pos().width();
    // Two extra pixels for the one-pixel border above and below, matching the 1-pixel offsets in
    // rowAt and paint.
    const int height = d->visible_ * d->rowHeight_ + 2;
    // Owned by the root window so it stays above it; the tool-window style keeps it off the
    // taskbar.
    d->hwnd_ = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClass, L"", WS_POPUP, origin.x, origin.y, width,
                                 height, ::GetAncestor(host.hwnd(), GA_ROOT), nullptr, ::GetModuleHandleW(nullptr),
                                 nullptr);
    if (!d->hwnd_) return nullptr;
    ::SetWindowLongPtrW(d->hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(d.get()));
    combo.setDroppedDown(true);
    ::ShowWindow(d->hwnd_, SW_SHOW);
    ::SetCapture(d->hwnd_);
    return d;
}

DropDown::~DropDown() {
    closing_ = true;
    if (hwnd_) {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        if (::GetCapture() == hwnd_) ::ReleaseCapture();
        ::DestroyWindow(hwnd_);
    }
    if (combo_) combo_->setDroppedDown(false);
}

LRESULT CALLBACK DropDown::proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<DropDown*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

int DropDown::rowAt(int y) const {
    if (y < 1) return -1;
    // Example with 24-pixel rows: y = 25 is row first_ + 1.
    const int row = first_ + (y - 1) / rowHeight_;
    return row < combo_->count() && row < first_ + visible_ ? row : -1;
}

LRESULT DropDown::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEMOVE: {
            // The short cast keeps captured coordinates above the box negative, so rowAt returns
            // -1.
            const int row = rowAt(static_cast<short>(HIWORD(lParam)));
            if (row != hot_) {
                hot_ = row;
                ::InvalidateRect(hwnd_, nullptr, FALSE);
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            RECT rc;
            ::GetClientRect(hwnd_, &rc);
            if (!::PtInRect(&rc, p)) {
                close();
                return 0;
            }
            const int row = rowAt(p.y);
            if (row >= 0) pick(row);
            return 0;
        }
        case WM_LBUTTONDOWN: {
            POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            RECT rc;
            ::GetClientRect(hwnd_, &rc);
            if (!::PtInRect(&rc, p)) close();
            return 0;
        }
        case WM_MOUSEWHEEL: {
            // Wheel up shows the previous row, wheel down the next, within the scroll range.
            const int step = GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -1 : 1;
            first_ = std::clamp(first_ + step, 0, std::max(0, combo_->count() - visible_));
            ::InvalidateRect(hwnd_, nullptr, FALSE);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) close();
            else if (wParam == VK_RETURN && hot_ >= 0) pick(hot_);
            return 0;
        case WM_CAPTURECHANGED:
            // Capture taken by another window closes the box; lParam names the window that gained
            // it.
            if (!closing_ && reinterpret_cast<HWND>(lParam) != hwnd_) close();
            return 0;
        default:
            return ::DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

void DropDown::paint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd_, &ps);
    RECT rc;
    ::GetClientRect(hwnd_, &rc);
    HDC mem = ::CreateCompatibleDC(dc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, rc.right, rc.bottom);
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    {
        // Scale in percent: a DPI 1.5 times kDefaultDpi gives 150.
        Win32Painter painter(mem, host_.images(), host_.fonts(), host_.manager().dpi() * 100 / kDefaultDpi);
        const ListLook& look = combo_->listLook();
        CPaintManagerUI& m = host_.manager();
        const Rect all{0, 0, rc.right, rc.bottom};
        painter.fillRect(all, 0xFFFFFFFFu);
        for (int i = first_; i < first_ + visible_ && i < combo_->count(); ++i) {
            const int y = 1 + (i - first_) * rowHeight_;
            const Rect row{1, y, rc.right - 1, y + rowHeight_};
            // The selected row's colour wins over the hot row's.
            if (i == combo_->curSel()) painter.fillRect(row, look.selectedBkColor);
            else if (i == hot_) painter.fillRect(row, look.hotBkColor);
            const Control* item = combo_->itemAt(i);
            // The selected text colour applies only to the selected row and only when set;
            // otherwise the list's text colour, or a dark grey when that is zero.
            const std::uint32_t color = (i == combo_->curSel() && look.selectedTextColor) ? look.selectedTextColor
                                        : look.textColor ? look.textColor : 0xFF333333u;
            painter.drawText(row.deflated(m.scale(look.textPadding)), item->displayText(),
                             m.font(look.font >= 0 ? look.font : combo_->fontId()), color,
                             textfmt::kLeft | textfmt::kVCenter | textfmt::kSingleLine | textfmt::kEndEllipsis);
        }
        // The border is drawn last, over the row edges.
        painter.drawBorder(all, 1, 0xFF3B9FE1u, 0);
    }
    ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
    ::EndPaint(hwnd_, &ps);
}

void DropDown::pick(int row) {
    // Kept before close because close deletes this object.
    Combo* combo = combo_;
    close();
    // close() destroyed this box; only the combo is used from here on.
    combo->selectItem(row, true);
}

void DropDown::close() {
    // Stops a second close while the host is already deleting the box.
    if (closing_) return;
    closing_ = true;
    // The host owns the box: this deletes it.
    host_.closeDropDown();
}

}  // namespace pos::tk::win32

// The native stand-ins: an EDIT for Edit controls and a rich edit
// (msftedit, or riched20 where that is missing) for RichEdit, so text can be
// typed, selected and copied as in any Windows program.
#include <richedit.h>

#include "toolkit/controls/edit.h"
#include "toolkit/controls/rich_edit.h"
#include "toolkit/controls/rich_edit_pane.h"
#include "toolkit/win32/win32_host.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk::win32 {
namespace {

class ChildWindow : public ControlPeer {
public:
    ChildWindow(Win32Host& host, Control& control) : host_(host), control_(control) {}
    ~ChildWindow() override {
        if (alive()) ::DestroyWindow(hwnd_);
    }
    void setText(std::wstring_view text) override {
        if (alive()) ::SetWindowTextW(hwnd_, std::wstring(text).c_str());
    }
    [[nodiscard]] std::wstring text() const override {
        if (!alive()) return {};
        const int length = ::GetWindowTextLengthW(hwnd_);
        std::wstring t(static_cast<std::size_t>(length) + 1, L'\0');
        ::GetWindowTextW(hwnd_, t.data(), length + 1);
        t.resize(static_cast<std::size_t>(length));
        return t;
    }
    void setEnabled(bool enabled) override {
        if (alive()) ::EnableWindow(hwnd_, enabled ? TRUE : FALSE);
    }
    void setFocus() override {
        if (alive()) ::SetFocus(hwnd_);
    }

protected:
    // The child went with its parent window; its handle may name another
    // window by now.
    [[nodiscard]] bool alive() const { return hwnd_ && host_.hwnd(); }

    // Keeps the window's font in step with the control's (it changes with the DPI).
    void applyFont() {
        const FontSpec fontSpec = host_.manager().font(control_.fontId());
        if (fontSpec == font_) return;
        font_ = fontSpec;
        ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(host_.fonts().get(fontSpec)), TRUE);
    }
    void move(const Rect& r, bool visible) {
        if (!alive()) return;
        applyFont();
        ::SetWindowPos(hwnd_, nullptr, r.left, r.top, std::max(0, r.width()), std::max(0, r.height()),
                       SWP_NOZORDER | SWP_NOACTIVATE | (visible && !r.empty() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }

    Win32Host& host_;
    Control& control_;
    HWND hwnd_ = nullptr;
    FontSpec font_;
};

class EditPeer final : public ChildWindow {
public:
    EditPeer(Win32Host& host, Edit& edit) : ChildWindow(host, edit), edit_(edit) {
        DWORD style = WS_CHILD | ES_AUTOHSCROLL | ES_LEFT;
        if (edit.password()) style |= ES_PASSWORD;
        if (edit.numberOnly()) style |= ES_NUMBER;
        if (edit.readOnly()) style |= ES_READONLY;
        hwnd_ = ::CreateWindowExW(0, L"EDIT", L"", style, 0, 0, 0, 0, host.hwnd(), nullptr, nullptr, nullptr);
        if (!hwnd_) return;
        ::SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(std::max(1, edit.maxChar())), 0);
        host.registerEdit(hwnd_, &edit);
        applyFont();
    }
    ~EditPeer() override {
        if (hwnd_) host_.unregisterEdit(hwnd_);
    }
    void place(const Rect& r, bool visible) override {
        // Inside the painted border, one text line high, centred.
        const int pad = host_.manager().scale(4);
        const int line = host_.fonts().measure(L"Ag", host_.manager().font(control_.fontId())).cy + 2;
        Rect inner = r.deflated(Rect{pad, 2, pad, 2});
        const int top = inner.top + std::max(0, (inner.height() - line) / 2);
        inner = Rect{inner.left, top, inner.right, std::min(inner.bottom, top + line)};
        move(inner, visible);
    }

private:
    Edit& edit_;
};

class RichEditPeer final : public ChildWindow, public RichEditPane {
public:
    RichEditPeer(Win32Host& host, RichEdit& rich) : ChildWindow(host, rich) {
        static const wchar_t* const kClasses[] = {L"RICHEDIT50W", L"RichEdit20W"};
        DWORD style = WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;
        if (rich.hasVScrollBar()) style |= WS_VSCROLL;
        scrollBar_ = rich.hasVScrollBar();
        if (rich.readOnly()) style |= ES_READONLY;
        for (const wchar_t* cls : kClasses) {
            hwnd_ = ::CreateWindowExW(0, cls, L"", style, 0, 0, 0, 0, host.hwnd(), nullptr, nullptr, nullptr);
            if (hwnd_) break;
        }
        if (!hwnd_) return;
        ::SendMessageW(hwnd_, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 255));
        ::SendMessageW(hwnd_, EM_SETEVENTMASK, 0, 0);
        applyFont();
    }
    void place(const Rect& r, bool visible) override {
        // Inside a painted border, with a text margin that grows with the DPI
        // as the text does; a scroll bar keeps to the right border. Without
        // a border the text lines up with the controls above it.
        const CPaintManagerUI& m = host_.manager();
        const int border = control_.borderWidth();
        const int side = border > 0 ? border + m.scale(4) : 0, edge = border > 0 ? border + m.scale(2) : 0;
        move(r.deflated(Rect{side, edge, scrollBar_ ? border : side, edge}), visible);
    }

    // ControlPeer and RichEditPane both name setText.
    void setText(std::wstring_view text) override { ChildWindow::setText(text); }
    void setSelectionCharFormat(const CharFormat& format, std::uint32_t scfFlags) override {
        format_ = format;
        scf_ = scfFlags;
        apply();
    }
    void appendText(std::wstring_view text) override {
        if (!alive() || text.empty()) return;
        const LRESULT end = ::SendMessageW(hwnd_, WM_GETTEXTLENGTH, 0, 0);
        ::SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(end), end);
        // Moving the selection resets the insertion format; set it again so
        // the new text takes the format of the last setSelectionCharFormat.
        apply();
        const std::wstring copy(text);
        ::SendMessageW(hwnd_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(copy.c_str()));
    }
    void scrollToEnd() override {
        if (alive()) ::SendMessageW(hwnd_, WM_VSCROLL, SB_BOTTOM, 0);
    }

private:
    void apply() {
        if (!alive()) return;
        CHARFORMAT2W cf{};
        cf.cbSize = sizeof(cf);
        // An empty face name means "the pane's own face": asking for an
        // empty face would lose the pane's font (and its CJK glyphs).
        cf.dwMask = format_.faceName.empty() ? (format_.mask & ~static_cast<DWORD>(CFM_FACE)) : format_.mask;
        cf.dwEffects = format_.effects;
        cf.yHeight = format_.heightTwips;
        cf.crTextColor = format_.color;
        const std::wstring face = format_.faceName.substr(0, LF_FACESIZE - 1);
        face.copy(cf.szFaceName, face.size());
        ::SendMessageW(hwnd_, EM_SETCHARFORMAT, scf_, reinterpret_cast<LPARAM>(&cf));
    }

    CharFormat format_;
    std::uint32_t scf_ = kScfSelectionWord;
    bool scrollBar_ = false;
};

}  // namespace

std::unique_ptr<ControlPeer> makeEditPeer(Win32Host& host, Edit& edit) { return std::make_unique<EditPeer>(host, edit); }

std::unique_ptr<ControlPeer> makeRichEditPeer(Win32Host& host, Control& richEdit) {
    auto* rich = dynamic_cast<RichEdit*>(&richEdit);
    if (!rich) return nullptr;
    return std::make_unique<RichEditPeer>(host, *rich);
}

}  // namespace pos::tk::win32

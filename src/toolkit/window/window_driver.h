// Drives a skinned window the way a technician would use it, and reads back
// what it shows, on the window's own thread and on any backend. Controls are
// named as in the layout (case-blind); an action on a missing, hidden or
// disabled control does nothing and returns false, as a click on nothing
// would. An action runs the control's handlers at once: a click that opens
// a modal popup returns when the popup has closed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/controls/rich_edit.h"
#include "toolkit/window/window_impl_base.h"

namespace pos::tk {

class WindowDriver {
public:
    explicit WindowDriver(WindowImplBase& window) : window_(window) {}

    [[nodiscard]] Control* find(std::wstring_view name) const;
    template <class T>
    [[nodiscard]] T* find(std::wstring_view name) const {
        return dynamic_cast<T*>(find(name));
    }

    // --- acting
    // Clicks a control (button, option, list row, combo: opens it).
    bool click(std::wstring_view name);
    bool click(Control* control);
    // Mouse down and up at a window point, through hit-testing.
    bool clickAt(Point p);
    // Replaces an edit's text as typing would (filtered, "textchanged").
    bool type(std::wstring_view name, std::wstring_view text);
    // Chooses a row: a list row is clicked ("itemclick", then "itemselect");
    // a combo row is picked from its drop-down ("itemselect").
    bool pickRow(std::wstring_view listOrComboName, int index);

    // --- reading back
    [[nodiscard]] bool exists(std::wstring_view name) const { return find(name) != nullptr; }
    // What the control shows (language texts resolved); empty when missing.
    [[nodiscard]] std::wstring text(std::wstring_view name) const;
    [[nodiscard]] std::wstring toolTip(std::wstring_view name) const;
    // Visible itself and inside visible containers.
    [[nodiscard]] bool visible(std::wstring_view name) const;
    [[nodiscard]] bool enabled(std::wstring_view name) const;
    [[nodiscard]] bool selected(std::wstring_view optionName) const;
    // Current index of a list or combo; -1 when none or missing.
    [[nodiscard]] int curSel(std::wstring_view name) const;
    [[nodiscard]] int rowCount(std::wstring_view name) const;
    // The rectangle the layout gave the control (laid out first if needed).
    [[nodiscard]] Rect rect(std::wstring_view name) const;
    [[nodiscard]] std::vector<RichEdit::Run> runs(std::wstring_view richEditName) const;
    [[nodiscard]] bool playing(std::wstring_view gifName) const;

    [[nodiscard]] WindowImplBase& window() const noexcept { return window_; }

protected:
    WindowImplBase& window_;
};

}  // namespace pos::tk

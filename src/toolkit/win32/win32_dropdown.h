// The drop-down box of a combo: a popup under the combo listing its rows,
// drawn like the list rows; a click picks a row, Escape or a click outside
// closes it.
#pragma once

#include <memory>

#include "platform/win32/windows_api.h"

namespace pos::tk {
class Combo;
}

namespace pos::tk::win32 {

class Win32Host;

class DropDown {
public:
    static std::unique_ptr<DropDown> open(Win32Host& host, Combo& combo);
    ~DropDown();
    DropDown(const DropDown&) = delete;
    DropDown& operator=(const DropDown&) = delete;

    [[nodiscard]] Combo* combo() const noexcept { return combo_; }

private:
    DropDown(Win32Host& host, Combo& combo) : host_(host), combo_(&combo) {}
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] int rowAt(int y) const;
    void paint();
    void pick(int row);
    void close();

    Win32Host& host_;
    Combo* combo_;
    HWND hwnd_ = nullptr;
    int rowHeight_ = 24;
    int first_ = 0;     // first row shown
    int visible_ = 1;   // rows that fit
    int hot_ = -1;
    bool closing_ = false;
};

}  // namespace pos::tk::win32

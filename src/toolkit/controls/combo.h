// A drop-down list: shows the current row's text; its rows (list label or
// container elements) appear in a drop-down box that the backend opens.
#pragma once

#include "toolkit/controls/container.h"
#include "toolkit/controls/list_item.h"

namespace pos::tk {

class Combo : public Container, public ListOwner {
public:
    Combo();
    [[nodiscard]] std::wstring_view className() const override { return L"Combo"; }
    void setAttribute(std::wstring_view name, std::wstring_view value) override;
    [[nodiscard]] bool isFocusable() const override { return true; }
    [[nodiscard]] bool isClickable() const override { return true; }
    // Opens the drop-down box.
    void activate() override;
    [[nodiscard]] Control* findAt(Point p) override;
    void paint(Painter& painter, const Rect& dirty) override;

    Control* addAt(std::unique_ptr<Control> child, int index) override;
    bool remove(Control* child) override;
    void removeAll() override;

    bool selectItem(int index, bool notify = true) override;
    [[nodiscard]] int curSel() const override { return curSel_; }
    [[nodiscard]] const ListLook& listLook() const override { return look_; }
    // Drop-down height (unscaled) from dropboxsize.
    [[nodiscard]] int dropBoxHeight() const noexcept { return dropBoxSize_.cy; }
    [[nodiscard]] bool isDroppedDown() const noexcept { return dropped_; }
    void setDroppedDown(bool on);

protected:
    void layoutChildren(const Rect& inner) override;

private:
    // Gives rows from `from` on their index and selection state.
    void renumber(int from = 0);
    void paintArrow(Painter& painter);

    ListLook look_;
    int curSel_ = -1;
    Size dropBoxSize_{0, 150};
    bool dropped_ = false;
    ImageRef normalImage_, hotImage_, pushedImage_, disabledImage_;
};

}  // namespace pos::tk

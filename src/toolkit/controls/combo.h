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

    [[nodiscard]] const ListLook& listLook() const override { return look_; }
    [[nodiscard]] int rowCount() const override { return count(); }
    [[nodiscard]] Control* rowAt(int index) const override { return itemAt(index); }
    // Drop-down height (unscaled) from dropboxsize.
    [[nodiscard]] int dropBoxHeight() const noexcept { return dropBoxSize_.cy; }
    [[nodiscard]] bool isDroppedDown() const noexcept { return dropped_; }
    void setDroppedDown(bool on);

protected:
    void layoutChildren(const Rect& inner) override;
    // The combo shows the current row's text.
    void selectionChanged(int index, int old, bool notify) override;

private:
    void paintArrow(Painter& painter);

    ListLook look_;
    Size dropBoxSize_{0, 150};
    bool dropped_ = false;
    ImageRef normalImage_, hotImage_, pushedImage_, disabledImage_;
};

}  // namespace pos::tk

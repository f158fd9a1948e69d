// Controls that hold controls, and the three layouts of the layout files:
// VerticalLayout stacks its children top to bottom, HorizontalLayout left to
// right, TabLayout shows one child at a time. A plain Container lays every
// child over its whole inner rectangle.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/controls/control.h"

namespace pos::tk {

class Container : public Control {
public:
    [[nodiscard]] std::wstring_view className() const override { return L"Container"; }
    [[nodiscard]] Container* asContainer() noexcept override { return this; }

    // Takes the child (null is ignored) and returns it; its names join the
    // window's name table.
    virtual Control* add(std::unique_ptr<Control> child);
    virtual Control* addAt(std::unique_ptr<Control> child, int index);
    // Destroys the child; false when it isn't one.
    virtual bool remove(Control* child);
    virtual void removeAll();
    [[nodiscard]] int count() const noexcept { return static_cast<int>(children_.size()); }
    [[nodiscard]] Control* itemAt(int index) const noexcept;
    [[nodiscard]] int indexOf(const Control* child) const noexcept;

    void setAttribute(std::wstring_view name, std::wstring_view value) override;
    void setOwner(CPaintManagerUI* manager, Control* parent) override;
    void setPos(const Rect& r) override;
    [[nodiscard]] Size estimateSize(Size available) override;
    [[nodiscard]] Control* findAt(Point p) override;
    void paint(Painter& painter, const Rect& dirty) override;
    void onScrollWheel(int delta) override;

    [[nodiscard]] const Rect& inset() const noexcept { return inset_; }
    [[nodiscard]] int childPadding() const noexcept { return childPadding_; }
    // Scrolling, in window pixels.
    [[nodiscard]] Point scrollPos() const noexcept { return scrollPos_; }
    [[nodiscard]] Size scrollRange() const noexcept { return scrollRange_; }
    void setScrollPos(Point p);
    [[nodiscard]] bool hasVScrollBar() const noexcept { return vscroll_; }
    [[nodiscard]] bool hasHScrollBar() const noexcept { return hscroll_; }
    void enableScrollBar(bool vertical, bool horizontal);

protected:
    // Places the children inside `inner` (the rectangle less the inset).
    virtual void layoutChildren(const Rect& inner);
    // Places the float children, which stay out of the flow.
    void layoutFloats(const Rect& inner);
    // Stacks the flow children along one axis (the vertical and horizontal
    // layouts).
    void stackChildren(const Rect& inner, bool vertical);
    // The children's summed extent along one axis, for autocalcwidth.
    [[nodiscard]] Size contentSize(Size available, bool vertical);
    [[nodiscard]] Rect innerRect() const;
    [[nodiscard]] int scrollBarWidth() const;
    // The children: those in the flow clipped to the inner rectangle, then the float ones.
    void paintChildren(Painter& painter, const Rect& dirty);
    void paintScrollBars(Painter& painter);
    void attach(Control& child);

    std::vector<std::unique_ptr<Control>> children_;
    Rect inset_;
    int childPadding_ = 0;
    unsigned childAlign_ = 0;   // textfmt horizontal bits
    unsigned childVAlign_ = 0;  // textfmt vertical bits
    bool vscroll_ = false;
    bool hscroll_ = false;
    Point scrollPos_;
    Size scrollRange_;
};

class VerticalLayout : public Container {
public:
    [[nodiscard]] std::wstring_view className() const override { return L"VerticalLayout"; }
    [[nodiscard]] Size estimateSize(Size available) override;

protected:
    void layoutChildren(const Rect& inner) override;
};

class HorizontalLayout : public Container {
public:
    [[nodiscard]] std::wstring_view className() const override { return L"HorizontalLayout"; }
    [[nodiscard]] Size estimateSize(Size available) override;

protected:
    void layoutChildren(const Rect& inner) override;
};

class TabLayout : public Container {
public:
    [[nodiscard]] std::wstring_view className() const override { return L"TabLayout"; }
    Control* add(std::unique_ptr<Control> child) override;
    Control* addAt(std::unique_ptr<Control> child, int index) override;
    bool remove(Control* child) override;
    // Shows page `index` and hides the others; false for a bad index.
    bool selectItem(int index);
    [[nodiscard]] int currentIndex() const noexcept { return current_; }
    void setAttribute(std::wstring_view name, std::wstring_view value) override;

protected:
    void layoutChildren(const Rect& inner) override;

private:
    int current_ = 0;
};

}  // namespace pos::tk

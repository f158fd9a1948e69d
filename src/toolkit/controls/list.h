// ListEx: a list with a header row and a scrolling body of rows built from
// row templates. ListHeader holds ListContainerHeaderItem columns.
#pragma once

#include "toolkit/controls/container.h"
#include "toolkit/controls/list_item.h"

namespace pos::tk {

class ListHeader : public HorizontalLayout {
public:
    ListHeader();
    [[nodiscard]] std::wstring_view className() const override { return L"ListHeader"; }
};

class ListContainerHeaderItem : public Control {
public:
    ListContainerHeaderItem();
    [[nodiscard]] std::wstring_view className() const override { return L"ListContainerHeaderItem"; }
    void setAttribute(std::wstring_view name, std::wstring_view value) override;

protected:
    void paintStatusImage(Painter& painter) override;
    void paintText(Painter& painter) override;

private:
    ImageRef hotImage_, pushedImage_, sepImage_;
    int sepWidth_ = 1;
};

class ListEx : public VerticalLayout, public ListOwner {
public:
    ListEx();
    [[nodiscard]] std::wstring_view className() const override { return L"ListEx"; }

    // A ListHeader becomes the header; anything else is a row.
    Control* add(std::unique_ptr<Control> child) override;
    Control* addAt(std::unique_ptr<Control> child, int index) override;
    bool remove(Control* child) override;
    // Removes every row (the header stays) and clears the selection.
    void removeAll() override;
    [[nodiscard]] int rowCount() const override;
    [[nodiscard]] Control* rowAt(int index) const override;
    [[nodiscard]] ListHeader* header() const noexcept { return header_; }
    void setHeaderVisible(bool visible);
    [[nodiscard]] Container* body() const noexcept { return body_; }

    // The keyboard: the list takes the focus (Tab, or a click on a row);
    // Up, Down, Home and End move to a row and Space or Enter chooses the
    // current one, each as a click on that row would ("itemclick" from the
    // row, then "itemselect"). False for any other key.
    [[nodiscard]] bool isFocusable() const override { return rowCount() > 0; }
    bool onKey(unsigned key);
    void paint(Painter& painter, const Rect& dirty) override;
    [[nodiscard]] const ListLook& listLook() const override { return look_; }
    void setAttribute(std::wstring_view name, std::wstring_view value) override;
    // Scrolls the body so the row is in view.
    void ensureVisible(int index);

protected:
    // The list scrolls the current row into view.
    void selectionChanged(int index, int old, bool notify) override;

private:

    ListHeader* header_ = nullptr;
    VerticalLayout* body_ = nullptr;
    ListLook look_;
};

}  // namespace pos::tk

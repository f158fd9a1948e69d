// Rows of lists and combos. A row knows its owner and index; clicking it
// sends "itemclick" (sender: the row) and then selects it in its owner,
// which sends "itemselect" when the current index changes.
#pragma once

#include <cstdint>

#include "toolkit/controls/container.h"
#include "toolkit/controls/label.h"

namespace pos::tk {

// Colours and text settings the owner gives its rows.
struct ListLook {
    std::uint32_t textColor = 0;
    std::uint32_t bkColor = 0;
    std::uint32_t selectedTextColor = 0;
    std::uint32_t selectedBkColor = 0xFFCCE4F7u;
    std::uint32_t hotBkColor = 0xFFE5F1FBu;
    std::uint32_t lineColor = 0;
    Rect textPadding{4, 0, 4, 0};
    int font = -1;
    // Reads item* attributes; false when the name is none of them.
    bool setAttribute(std::wstring_view name, std::wstring_view value);
};

// What lists and combos share: their rows know their owner, their index and
// whether they are the current row, and the owner keeps the current index
// as rows come and go.
class ListOwner {
public:
    virtual ~ListOwner() = default;
    // Makes the row current; then selectionChanged() does the owner's part
    // (which sends "itemselect", wParam new, lParam old, when notify is set).
    // True when the row is (already) current; false for a bad index.
    bool selectItem(int index, bool notify = true);
    [[nodiscard]] int curSel() const noexcept { return curSel_; }
    [[nodiscard]] virtual const ListLook& listLook() const = 0;
    [[nodiscard]] virtual int rowCount() const = 0;
    [[nodiscard]] virtual Control* rowAt(int index) const = 0;

protected:
    // The current row moved from `old` (-1: none) to `index`.
    virtual void selectionChanged(int index, int old, bool notify) = 0;
    // A row was added at `at` / removed from `at`: the current index
    // follows its row (none when that row went), and the rows from `at` on
    // get their new index; those before it keep theirs.
    void rowAdded(int at);
    void rowRemoved(int at);

    int curSel_ = -1;

private:
    void renumberRows(int from);
};

class ListItem {
public:
    virtual ~ListItem() = default;
    [[nodiscard]] int index() const noexcept { return index_; }
    [[nodiscard]] bool isSelected() const noexcept { return selected_; }
    [[nodiscard]] ListOwner* listOwner() const noexcept { return owner_; }
    void setListPlace(ListOwner* owner, int index) noexcept {
        owner_ = owner;
        index_ = index;
    }
    virtual void setSelectedState(bool on) { selected_ = on; }
    // Selects this row in its owner (with notification).
    bool select() { return owner_ && owner_->selectItem(index_, true); }

protected:
    // Paints the row's background for its state.
    void paintRowBk(Painter& painter, const Control& row);
    ListOwner* owner_ = nullptr;
    int index_ = -1;
    bool selected_ = false;
};

class ListContainerElement : public HorizontalLayout, public ListItem {
public:
    [[nodiscard]] std::wstring_view className() const override { return L"ListContainerElement"; }
    [[nodiscard]] bool isClickable() const override { return true; }
    void activate() override;
    void setSelectedState(bool on) override;

protected:
    void paintBkColor(Painter& painter) override;
};

class ListLabelElement : public Label, public ListItem {
public:
    [[nodiscard]] std::wstring_view className() const override { return L"ListLabelElement"; }
    [[nodiscard]] bool isClickable() const override { return true; }
    void activate() override;
    void setSelectedState(bool on) override;

protected:
    void paintBkColor(Painter& painter) override;
    void paintText(Painter& painter) override;
};

}  // namespace pos::tk

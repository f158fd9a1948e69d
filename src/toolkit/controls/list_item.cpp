/*
 * Implements list rows and what they share with their owner. ListLook reads the item* attributes.
 * ListOwner keeps curSel_ and each row's index and selected flag in step as rows are selected,
 * added or removed. Both row kinds paint from the owner's ListLook and turn a click into
 * "itemclick" followed by ListOwner::selectItem.
 */
#include "toolkit/controls/list_item.h"

#include <algorithm>

#include "base/text.h"
#include "toolkit/window/notification.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk {

bool ListLook::setAttribute(std::wstring_view name, std::wstring_view value) {
    const std::wstring key = toLowerAscii(name);
    // A value that fails to parse keeps the previous setting rather than zeroing it.
    if (key == L"itemtextcolor") textColor = parseColor(value).value_or(textColor);
    else if (key == L"itembkcolor") bkColor = parseColor(value).value_or(bkColor);
    else if (key == L"itemselectedtextcolor") selectedTextColor = parseColor(value).value_or(selectedTextColor);
    else if (key == L"itemselectedbkcolor") selectedBkColor = parseColor(value).value_or(selectedBkColor);
    else if (key == L"itemhotbkcolor") hotBkColor = parseColor(value).value_or(hotBkColor);
    else if (key == L"itemlinecolor") lineColor = parseColor(value).value_or(lineColor);
    else if (key == L"itemtextpadding") textPadding = parseRect(value).value_or(textPadding);
    else if (key == L"itemfont") font = parseInt(value).value_or(font);
    else return false;
    return true;
}

bool ListOwner::selectItem(int index, bool notify) {
    if (index < 0 || index >= rowCount()) return false;
    if (index == curSel_) return true;
    const int old = curSel_;
    // The old row is cleared before curSel_ moves; dynamic_cast yields null for a null or
    // non-ListItem row, which is then skipped.
    if (auto* item = dynamic_cast<ListItem*>(rowAt(old))) item->setSelectedState(false);
    curSel_ = index;
    if (auto* item = dynamic_cast<ListItem*>(rowAt(index))) item->setSelectedState(true);
    selectionChanged(index, old, notify);
    return true;
}

void ListOwner::rowAdded(int at) {
    // Runs after the row is already in place. With current 3, inserting at 2 makes it 4, and
    // inserting at 5 leaves it 3.
    if (curSel_ >= 0 && at <= curSel_) ++curSel_;
    renumberRows(at);
}

void ListOwner::rowRemoved(int at) {
    // With current 3, removing row 3 leaves no current row (-1), removing row 1 gives 2, and
    // removing row 5 keeps 3.
    if (curSel_ == at) curSel_ = -1;
    else if (curSel_ > at) --curSel_;
    renumberRows(at);
}

void ListOwner::renumberRows(int from) {
    for (int i = std::max(from, 0); i < rowCount(); ++i)
        if (auto* item = dynamic_cast<ListItem*>(rowAt(i))) {
            // Rows from `from` on get their new index and a selected flag that matches curSel_ as
            // the caller has already set it.
            item->setListPlace(this, i);
            item->setSelectedState(i == curSel_);
        }
}

void ListItem::paintRowBk(Painter& painter, const Control& row) {
    const Rect& r = row.pos();
    std::uint32_t color = row.bkColor();
    if (owner_) {
        const ListLook& look = owner_->listLook();
        // Precedence is selected, then hot, then the row's own colour, then the owner's bkColor; 0
        // counts as unset at each step.
        if (selected_ && look.selectedBkColor) color = look.selectedBkColor;
        else if (row.isHot() && look.hotBkColor) color = look.hotBkColor;
        else if (!color) color = look.bkColor;
        if (color) painter.fillRect(r, color);
        // The line colour is a one-pixel strip along the row's bottom edge.
        if (look.lineColor) painter.fillRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, look.lineColor);
        return;
    }
    if (color) painter.fillRect(r, color);
}

// A row's click: "itemclick" from the row, then the row becomes current.
template <class Row>
static void activateRow(Row& row) {
    if (!row.isEnabled() || !row.manager()) return;
    const auto alive = row.lifeToken();
    row.manager()->sendNotify(&row, notify::kItemClick);
    // If the itemclick handler destroyed the row, the token has expired and nothing is selected.
    if (!alive.expired()) row.select();
}

void ListContainerElement::activate() { activateRow(*this); }

void ListContainerElement::setSelectedState(bool on) {
    ListItem::setSelectedState(on);
    invalidate();
}

void ListContainerElement::paintBkColor(Painter& painter) { paintRowBk(painter, *this); }

void ListLabelElement::activate() { activateRow(*this); }

void ListLabelElement::setSelectedState(bool on) {
    ListItem::setSelectedState(on);
    invalidate();
}

void ListLabelElement::paintBkColor(Painter& painter) { paintRowBk(painter, *this); }

void ListLabelElement::paintText(Painter& painter) {
    const std::wstring text = displayText();
    if (text.empty()) return;
    std::uint32_t color = currentTextColor();
    Rect padding = textPadding_;
    if (owner_) {
        const ListLook& look = owner_->listLook();
        // The row's own text colour is used unless it is unset, and the selected colour overrides
        // both; an all-zero padding falls back to the look's.
        if (!textColor_ && look.textColor) color = look.textColor;
        if (selected_ && look.selectedTextColor) color = look.selectedTextColor;
        if (padding == Rect{}) padding = look.textPadding;
    }
    painter.drawText(rect_.deflated(scale(padding)), text, fontSpec(), color, textFormat_);
}

}  // namespace pos::tk

/*
 * A list made of a header and a scrolling vertical body that holds the rows. add and addAt send
 * ListHeader children to the header slot and all other children into the body as rows. Row indexes
 * are the body's indexes. selectionChanged scrolls the row into view and sends "itemselect" with
 * the new and old index. onKey moves by activating the target row. paint draws a focus ring over
 * the current row.
 */
#include "toolkit/controls/list.h"

#include <algorithm>

#include "base/text.h"
#include "toolkit/window/notification.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk {
namespace {

constexpr std::uint32_t kFocusRingColor = 0xFF2A84D0u;

}  // namespace

ListHeader::ListHeader() {
    height_ = 24;
    bkColor_ = 0xFFF3F3F3u;
}

ListContainerHeaderItem::ListContainerHeaderItem() {
    textFormat_ = textfmt::kCenter | textfmt::kVCenter | textfmt::kSingleLine | textfmt::kNoPrefix;
}

void ListContainerHeaderItem::setAttribute(std::wstring_view name, std::wstring_view value) {
    const std::wstring key = toLowerAscii(name);
    if (key == L"hotimage") hotImage_ = parseImage(value);
    else if (key == L"pushedimage") pushedImage_ = parseImage(value);
    else if (key == L"sepimage") sepImage_ = parseImage(value);
    else if (key == L"sepwidth") sepWidth_ = std::clamp(parseInt(value).value_or(sepWidth_), 0, 50);
    Control::setAttribute(name, value);
}

void ListContainerHeaderItem::paintStatusImage(Painter& painter) {
    if (pushed_) drawImage(painter, pushedImage_);
    else if (hot_) drawImage(painter, hotImage_);
    const int w = std::max(1, scale(sepWidth_));
    const Rect sep{rect_.right - w, rect_.top, rect_.right, rect_.bottom};
    if (sepImage_.empty() || !painter.drawImage(sepImage_, sep, 0))
        painter.fillRect(Rect{sep.right - 1, sep.top + scale(4), sep.right, sep.bottom - scale(4)}, 0xFFD0D0D0u);
}

void ListContainerHeaderItem::paintText(Painter& painter) {
    const std::wstring text = displayText();
    if (text.empty()) return;
    painter.drawText(rect_.deflated(scale(textPadding_)), text, fontSpec(), currentTextColor(), textFormat_);
}

// The header is at container index 0 and the body at index 1. The body scrolls vertically only.
ListEx::ListEx() {
    auto header = std::make_unique<ListHeader>();
    header_ = header.get();
    Container::addAt(std::move(header), 0);
    auto body = std::make_unique<VerticalLayout>();
    body_ = body.get();
    body_->enableScrollBar(true, false);
    Container::addAt(std::move(body), 1);
}

Control* ListEx::add(std::unique_ptr<Control> child) { return addAt(std::move(child), rowCount()); }

Control* ListEx::addAt(std::unique_ptr<Control> child, int index) {
    if (!child) return nullptr;
    // A ListHeader child replaces the current header. The new one goes in at index 0 before the
    // old one is removed.
    if (auto* header = dynamic_cast<ListHeader*>(child.get())) {
        Control* old = header_;
        header_ = header;
        Container::addAt(std::move(child), 0);
        Container::remove(old);
        return header_;
    }
    // rowAdded is given the index the body actually used, which can differ from the index that was
    // asked for.
    Control* row = body_->addAt(std::move(child), index);
    rowAdded(body_->indexOf(row));
    return row;
}

bool ListEx::remove(Control* child) {
    const int index = body_->indexOf(child);
    if (index < 0) return false;
    body_->remove(child);
    rowRemoved(index);
    return true;
}

void ListEx::removeAll() {
    // This clears the selection directly, without a rowRemoved call for each row.
    body_->removeAll();
    curSel_ = -1;
}

int ListEx::rowCount() const { return body_->count(); }

Control* ListEx::rowAt(int index) const { return body_->itemAt(index); }

void ListEx::setHeaderVisible(bool visible) {
    if (header_) header_->setVisible(visible);
}

void ListEx::selectionChanged(int index, int old, bool notify) {
    // The row is scrolled into view and the list repainted before the notification is sent, which
    // carries the new index and the old one.
    ensureVisible(index);
    invalidate();
    if (notify && manager_)
        manager_->sendNotify(this, notify::kItemSelect, static_cast<std::uintptr_t>(index), old);
}

bool ListEx::onKey(unsigned key) {
    constexpr unsigned kReturn = 0x0D, kSpace = 0x20, kEnd = 0x23, kHome = 0x24, kUp = 0x26, kDown = 0x28;
    const int last = rowCount() - 1;
    // An empty list handles no keys.
    if (last < 0) return false;
    int target = curSel_;
    switch (key) {
        // With no current row, Up and Down both go to row 0. Otherwise the move stops at the first
        // or last row.
        case kUp: target = curSel_ < 0 ? 0 : std::max(0, curSel_ - 1); break;
        case kDown: target = curSel_ < 0 ? 0 : std::min(last, curSel_ + 1); break;
        case kHome: target = 0; break;
        case kEnd: target = last; break;
        case kSpace:
        // Space and Enter choose the current row again, or row 0 when none is current.
        case kReturn: target = std::max(0, curSel_); break;
        default: return false;
    }
    // A move onto the current row changes nothing; Space and Enter choose it again.
    if (target == curSel_ && key != kSpace && key != kReturn) return true;
    // The move goes through the row's activate, not through setting the selection here. A disabled
    // target row is ignored, but the key still counts as handled.
    Control* row = rowAt(target);
    if (row && row->isEnabled()) row->activate();  // may rebuild the list: nothing touched after
    return true;
}

void ListEx::paint(Painter& painter, const Rect& dirty) {
    VerticalLayout::paint(painter, dirty);
    // The ring is drawn only while the list is visible, enabled and really holds the manager's
    // focus.
    if (!visible_ || !enabled_ || !focused_ || !manager_ || manager_->focused() != this) return;
    // Keyboard focus: a ring around the current row (the rows' area when
    // none is current), inside the visible part of the list.
    const Rect view = body_->pos();
    const Control* row = rowAt(curSel_);
    // The ring is cut to the visible rows' area, so a row scrolled partly out of view gets a ring
    // only on the part that shows.
    Rect ring = row && row->isVisible() ? row->pos().intersect(view) : Rect{};
    if (ring.empty()) ring = view;
    const int w = std::max(1, scale(1));
    // Clipping to the rows' area keeps the ring off the header.
    painter.pushClip(view.intersect(dirty));
    painter.drawBorder(ring.deflated(Rect{w, w, w, w}), w, kFocusRingColor, 0);
    painter.popClip();
}

void ListEx::ensureVisible(int index) {
    Control* row = rowAt(index);
    if (!row || !manager_) return;
    // Layout runs first, so the row positions being compared are current.
    manager_->layoutIfNeeded();
    const Rect view = body_->pos().deflated(scale(body_->inset()));
    const Rect r = row->pos();
    Point pos = body_->scrollPos();
    // Only vertical scrolling is adjusted. For example, a row top at 80 above a view top of 100
    // scrolls up by 20, and a row bottom below the view scrolls down by the overflow.
    if (r.top < view.top) pos.y -= view.top - r.top;
    else if (r.bottom > view.bottom) pos.y += r.bottom - view.bottom;
    body_->setScrollPos(pos);
}

void ListEx::setAttribute(std::wstring_view name, std::wstring_view value) {
    // Keys that look_ accepts go on to Control only, not to VerticalLayout.
    if (look_.setAttribute(name, value)) {
        Control::setAttribute(name, value);
        return;
    }
    const std::wstring key = toLowerAscii(name);
    if (key == L"vscrollbar" || key == L"hscrollbar") {
        // The rows scroll, not the header.
        body_->setAttribute(name, value);
        Control::setAttribute(name, value);
        return;
    }
    // Every other key is handled as for an ordinary vertical layout.
    VerticalLayout::setAttribute(name, value);
}

}  // namespace pos::tk

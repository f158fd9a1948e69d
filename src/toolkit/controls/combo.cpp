#include "toolkit/controls/combo.h"

#include <algorithm>

#include "base/text.h"
#include "toolkit/window/notification.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk {

Combo::Combo() {
    textPadding_ = Rect{4, 1, 24, 1};
    bkColor_ = 0xFFFFFFFFu;
    borderColor_ = 0xFFA0A0A0u;
    borderSize_ = 1;
    textFormat_ = textfmt::kLeft | textfmt::kVCenter | textfmt::kSingleLine | textfmt::kNoPrefix | textfmt::kEndEllipsis;
}

void Combo::setAttribute(std::wstring_view name, std::wstring_view value) {
    if (look_.setAttribute(name, value)) {
        Control::setAttribute(name, value);
        return;
    }
    const std::wstring key = toLowerAscii(name);
    if (key == L"dropboxsize") dropBoxSize_ = parseSize(value).value_or(dropBoxSize_);
    else if (key == L"normalimage") normalImage_ = parseImage(value);
    else if (key == L"hotimage") hotImage_ = parseImage(value);
    else if (key == L"pushedimage") pushedImage_ = parseImage(value);
    else if (key == L"disabledimage") disabledImage_ = parseImage(value);
    Container::setAttribute(name, value);
}

void Combo::activate() {
    if (!enabled_ || !manager_ || !manager_->host()) return;
    manager_->host()->openDropDown(*this);
}

Control* Combo::findAt(Point p) { return visible_ && rect_.contains(p) ? this : nullptr; }

Control* Combo::addAt(std::unique_ptr<Control> child, int index) {
    Control* c = Container::addAt(std::move(child), index);
    if (!c) return nullptr;
    rowAdded(indexOf(c));
    return c;
}

bool Combo::remove(Control* child) {
    const int index = indexOf(child);
    if (!Container::remove(child)) return false;
    if (curSel_ == index) text_.clear();
    rowRemoved(index);
    return true;
}

void Combo::removeAll() {
    Container::removeAll();
    curSel_ = -1;
    text_.clear();
    invalidate();
}

void Combo::selectionChanged(int index, int old, bool notify) {
    text_ = itemAt(index)->displayText();
    textIsLayoutId_ = false;
    invalidate();
    if (notify && manager_) manager_->sendNotify(this, notify::kItemSelect, static_cast<std::uintptr_t>(index), old);
}

void Combo::setDroppedDown(bool on) {
    dropped_ = on;
    invalidate();
}

void Combo::layoutChildren(const Rect&) {
    // Rows live in the drop-down box, not inside the combo.
    scrollRange_ = {};
}

void Combo::paint(Painter& painter, const Rect& dirty) {
    if (!visible_ || !rect_.intersects(dirty)) return;
    paintBkColor(painter);
    const ImageRef* image = &normalImage_;
    if (!enabled_ && !disabledImage_.empty()) image = &disabledImage_;
    else if ((pushed_ || dropped_) && !pushedImage_.empty()) image = &pushedImage_;
    else if (hot_ && !hotImage_.empty()) image = &hotImage_;
    const bool pictured = drawImage(painter, *image) || drawImage(painter, normalImage_);
    if (!pictured) {
        const std::uint32_t border = (hot_ || dropped_ || focused_) && enabled_ ? 0xFF3B9FE1u : borderColor_;
        painter.drawBorder(rect_, std::max(1, scale(borderSize_)), border, scale(borderRound_));
        paintArrow(painter);
    }
    const std::wstring text = curSel_ >= 0 ? itemAt(curSel_)->displayText() : displayText();
    if (!text.empty())
        painter.drawText(rect_.deflated(scale(textPadding_)), text, fontSpec(), currentTextColor(), textFormat_);
}

void Combo::paintArrow(Painter& painter) {
    const int cx = rect_.right - scale(12);
    const int cy = rect_.top + rect_.height() / 2;
    const int s = scale(4);
    const std::uint32_t c = enabled_ ? 0xFF505050u : 0xFFB0B0B0u;
    painter.drawLine({cx - s, cy - s / 2}, {cx, cy + s / 2}, std::max(1, scale(1)), c);
    painter.drawLine({cx, cy + s / 2}, {cx + s, cy - s / 2}, std::max(1, scale(1)), c);
}

}  // namespace pos::tk

/*
 * Implements Option, a Button with a selected state. activate() sends "click" and then selects or
 * toggles the option. selected() keeps one selected option per group by clearing the others found
 * through the manager. The paint overrides prefer the selected colours and images, and fall back
 * to a drawn check box when the pictures fail to draw.
 */
#include "toolkit/controls/option.h"

#include "base/text.h"
#include "toolkit/window/notification.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk {

void Option::setAttribute(std::wstring_view name, std::wstring_view value) {
    const std::wstring key = toLowerAscii(name);
    // Recognised keys still fall through to Button::setAttribute, so every attribute also reaches
    // the base class.
    if (key == L"group") setGroup(value);
    else if (key == L"selected") selected(parseBool(value), false);
    else if (key == L"selectedimage") selectedImage_ = parseImage(value);
    else if (key == L"selectedhotimage") selectedHotImage_ = parseImage(value);
    else if (key == L"foreimage") foreImage_ = parseImage(value);
    else if (key == L"selectedbkcolor") selectedBkColor_ = parseColor(value).value_or(selectedBkColor_);
    else if (key == L"selectedhotbkcolor") selectedHotBkColor_ = parseColor(value).value_or(selectedHotBkColor_);
    else if (key == L"selectedtextcolor") selectedTextColor_ = parseColor(value).value_or(selectedTextColor_);
    Button::setAttribute(name, value);
}

void Option::activate() {
    if (!enabled_ || !manager_) return;
    const auto alive = lifeToken();
    manager_->sendNotify(this, notify::kClick);
    // The click handler may have removed the option from its window.
    if (alive.expired()) return;
    // A grouped option only selects, so clicking an already selected radio button leaves it
    // selected.
    if (!group_.empty()) selected(true);
    else selected(!selected_);
}

void Option::selected(bool on, bool notify) {
    // An unchanged state returns at once, with no repaint and no notification.
    if (selected_ == on) return;
    selected_ = on;
    if (on && !group_.empty() && manager_) {
        // If A is selected and B is clicked, B is set first; then A is cleared and, with notify,
        // sends selectchanged before B does. Without a manager the others are not cleared.
        for (Option* other : manager_->optionGroup(group_))
            if (other != this && other->isSelected()) other->selected(false, notify);
    }
    invalidate();
    if (notify && manager_) manager_->sendNotify(this, notify::kSelectChanged);
}

void Option::setGroup(std::wstring_view group) {
    if (group == group_) return;
    // The manager receives the previous group name along with the option.
    const std::wstring old = std::exchange(group_, std::wstring(group));
    if (manager_) manager_->groupChanged(*this, old);
}

void Option::paintBkColor(Painter& painter) {
    if (selected_ && selectedBkColor_) {
        fillBackground(painter, (hot_ && selectedHotBkColor_) ? selectedHotBkColor_ : selectedBkColor_);
        return;
    }
    Button::paintBkColor(painter);
}

void Option::paintStatusImage(Painter& painter) {
    if (selected_) {
        // The hot selected image is used only while hovered and when it is set. If drawing fails,
        // selectedImage_ and then a drawn box follow.
        const ImageRef& image = (hot_ && !selectedHotImage_.empty()) ? selectedHotImage_ : selectedImage_;
        if (!image.empty()) {
            if (!drawImage(painter, image) && !drawImage(painter, selectedImage_)) paintCheckBox(painter);
            drawImage(painter, foreImage_);
            return;
        }
    }
    // A check-box look whose pictures are missing still shows a box.
    const bool hasPictures = !normalImage_.empty() || !selectedImage_.empty();
    if (hasPictures) {
        const ImageRef& image = (pushed_ && !pushedImage_.empty()) ? pushedImage_
                                : (hot_ && !hotImage_.empty()) ? hotImage_
                                                               : normalImage_;
        if (!drawImage(painter, image) && !drawImage(painter, normalImage_) && !selectedImage_.empty())
            paintCheckBox(painter);
    }
    drawImage(painter, foreImage_);
}

void Option::paintCheckBox(Painter& painter) {
    const int s = scale(14);
    // The box is s by s, one scaled unit from the left and centred vertically. At scale 1 with a
    // height of 30, s is 14 and the top sits 8 down.
    const Rect box{rect_.left + scale(1), rect_.top + (rect_.height() - s) / 2, rect_.left + scale(1) + s,
                   rect_.top + (rect_.height() - s) / 2 + s};
    painter.fillRoundRect(box, scale(2), selected_ ? 0xFF3B9FE1u : 0xFFFFFFFFu);
    painter.drawBorder(box, 1, selected_ ? 0xFF3B9FE1u : 0xFF8A8A8Au, scale(2));
    if (selected_) {
        const int w = std::max(2, scale(2));
        // Two strokes form the tick; with s = 14 the points are (2,7), (5,9) and (11,4) from the
        // box's top-left corner.
        painter.drawLine({box.left + s / 5, box.top + s / 2}, {box.left + s * 2 / 5, box.top + s * 7 / 10}, w,
                         0xFFFFFFFFu);
        painter.drawLine({box.left + s * 2 / 5, box.top + s * 7 / 10}, {box.left + s * 4 / 5, box.top + s * 3 / 10},
                         w, 0xFFFFFFFFu);
    }
}

std::uint32_t Option::currentTextColor() const {
    // A disabled option falls back to the Button's colour even when it is selected.
    if (selected_ && selectedTextColor_ && enabled_) return selectedTextColor_;
    return Button::currentTextColor();
}

}  // namespace pos::tk

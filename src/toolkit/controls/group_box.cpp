/*
 * A vertical layout drawn inside a border whose top edge runs through the middle of a caption
 * line. layoutChildren starts the children below the caption height. paint draws the background
 * and border from half the caption height down, then clears a strip of the border under the
 * caption text. It fills that strip with the first non-zero background it finds on the box, its
 * ancestors or the window's look, and only then draws the caption and the children.
 */
#include "toolkit/controls/group_box.h"

#include "toolkit/window/paint_manager.h"

namespace pos::tk {

GroupBox::GroupBox() {
    borderColor_ = 0xFFC8C8C8u;
    borderSize_ = 1;
    inset_ = Rect{10, 6, 10, 8};
}

// The caption height is the font size plus 4 scaled pixels. Both layout and paint use it.
int GroupBox::captionHeight() const { return fontSpec().size + scale(4); }

void GroupBox::layoutChildren(const Rect& inner) {
    Rect r = inner;
    // The min keeps the top from passing the bottom when the box is shorter than its caption.
    r.top = std::min(r.bottom, r.top + captionHeight());
    VerticalLayout::layoutChildren(r);
}

void GroupBox::paint(Painter& painter, const Rect& dirty) {
    if (!visible_ || !rect_.intersects(dirty)) return;
    const int caption = captionHeight();
    // The frame begins half a caption down, so the border line crosses the caption's vertical
    // middle.
    const Rect frame{rect_.left, rect_.top + caption / 2, rect_.right, rect_.bottom};
    if (bkColor_) painter.fillRoundRect(frame, scale(borderRound_), bkColor_);
    if (borderColor_ && borderSize_ > 0)
        painter.drawBorder(frame, std::max(1, scale(borderSize_)), borderColor_, scale(borderRound_));
    const std::wstring text = displayText();
    if (!text.empty()) {
        const Size t = measure(text);
        // The caption starts 10 scaled pixels in, plus half the corner radius, so it sits on the
        // straight part of the edge and not on the curve.
        const int x = rect_.left + scale(10) + scale(borderRound_) / 2;
        // The 8 extra scaled pixels leave about 4 on each side of the centred text, clear of the
        // border.
        const Rect label{x, rect_.top, x + t.cx + scale(8), rect_.top + caption};
        // The caption interrupts the border: clear under it with the box's
        // (or the window's) background.
        std::uint32_t under = bkColor_;
        // The search walks up the parents until one has a non-zero background colour.
        for (Control* p = parent_; !under && p; p = p->parent()) under = p->bkColor();
        if (!under && manager_) under = manager_->look().bkColor;
        // The cleared strip spans the border thickness plus one pixel above and below frame.top.
        // White is used when no background was found.
        painter.fillRect(Rect{label.left, frame.top - scale(borderSize_) - 1, label.right, frame.top + scale(borderSize_) + 1},
                         under ? under : 0xFFFFFFFFu);
        painter.drawText(label, text, fontSpec(), currentTextColor(),
                         textfmt::kCenter | textfmt::kVCenter | textfmt::kSingleLine | textfmt::kNoPrefix);
    }
    // Children are painted last, on top of the frame and the caption.
    paintChildren(painter, dirty);
}

}  // namespace pos::tk

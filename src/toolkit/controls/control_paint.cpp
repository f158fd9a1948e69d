// Drawing of the base control: background colour, background image, state
// images, text and border, in that order.
#include "toolkit/controls/control.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk {

void Control::paint(Painter& painter, const Rect& dirty) {
    if (!visible_ || !rect_.intersects(dirty)) return;
    paintBkColor(painter);
    paintBkImage(painter);
    paintStatusImage(painter);
    paintText(painter);
    paintBorder(painter);
}

bool Control::drawImage(Painter& painter, const ImageRef& image, int frame) {
    if (image.empty()) return false;
    ImageRef scaled = image;
    if (scaled.dest) scaled.dest = scale(*scaled.dest);
    return painter.drawImage(scaled, rect_, frame);
}

void Control::paintBkColor(Painter& painter) {
    if (!bkColor_) return;
    if (borderRound_ > 0) painter.fillRoundRect(rect_, scale(borderRound_), bkColor_);
    else painter.fillRect(rect_, bkColor_);
}

void Control::paintBkImage(Painter& painter) { drawImage(painter, bkImage_); }

void Control::paintBorder(Painter& painter) {
    if (!borderColor_) return;
    if (borderSize_ > 0) {
        painter.drawBorder(rect_, std::max(1, scale(borderSize_)), borderColor_, scale(borderRound_));
    } else if (topBorderSize_ > 0) {
        const int w = std::max(1, scale(topBorderSize_));
        painter.fillRect(Rect{rect_.left, rect_.top, rect_.right, rect_.top + w}, borderColor_);
    }
}

}  // namespace pos::tk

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

void Control::paintBkColor(Painter& painter) { fillBackground(painter, bkColor_); }

void Control::fillBackground(Painter& painter, std::uint32_t color) {
    if (!color) return;
    Rect area = rect_;
    int radius = scale(borderRound_);
    if (radius > 0 && borderColor_ && borderSize_ > 0) {
        // Under a rounded border the fill stops in the middle of the border,
        // so none of it shows outside the border's curve.
        const int in = borderWidth() / 2;
        area = area.deflated(Rect{in, in, in, in});
        radius = std::max(0, radius - in);
    }
    if (radius > 0) painter.fillRoundRect(area, radius, color);
    else painter.fillRect(area, color);
}

void Control::paintBkImage(Painter& painter) { drawImage(painter, bkImage_); }

void Control::paintBorder(Painter& painter) {
    if (!borderColor_) return;
    if (borderSize_ > 0) {
        painter.drawBorder(rect_, borderWidth(), borderColor_, scale(borderRound_));
    } else if (topBorderSize_ > 0) {
        const int w = std::max(1, scale(topBorderSize_));
        painter.fillRect(Rect{rect_.left, rect_.top, rect_.right, rect_.top + w}, borderColor_);
    }
}

}  // namespace pos::tk

/*
 * Describes the skin's still pictures and the loading animation's frames as functions from a point
 * to a colour, built by painting layers in order. Each fill or stroke tests a signed distance from
 * raster.h's shape functions and blends over what lies beneath, so later calls land on top;
 * std::min over distances joins shapes and std::max intersects them. stillPictures pairs each
 * output path with its size and picture.
 */
#include "pictures.h"

namespace skinart {
namespace {

constexpr std::uint32_t kBrand = 0x2a84d0;
constexpr std::uint32_t kButton = 0x3b9fe1;

float smooth(float edge0, float edge1, float x) {
    // Smoothstep: 0 up to edge0, 1 from edge1, eased between; smooth(0, 6.5, 3.25) has t = 0.5 and
    // returns 0.5. edge0 and edge1 must differ.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Paints `colour` where the distance is inside.
Rgba fill(Rgba under, float distance, Rgba colour) { return inside(distance) ? over(under, colour) : under; }
// A stroke `width` wide centred on the shape's edge.
Rgba stroke(Rgba under, float distance, float width, Rgba colour) {
    // The band |distance| <= width / 2 straddles the edge, half inside and half outside: a width
    // of 1.2 reaches 0.6 to each side.
    return std::fabs(distance) <= width / 2 ? over(under, colour) : under;
}

Rgba bannerIcons(Rgba c, float x, float y) {
    const Rgba ring = rgb(0xFFFFFF, 0.16f), glyph = rgb(0xFFFFFF, 0.95f);
    const float cy = 392;
    for (float cx : {70.0f, 130.0f, 190.0f}) c = fill(c, sdCircle(x, y, cx, cy, 23), ring);
    // USB: a stem with a round foot and two arms.
    {
        const float cx = 70;
        float d = sdSegment(x, y, cx, cy - 12, cx, cy + 9, 2.4f);
        d = std::min(d, sdCircle(x, y, cx, cy + 11, 3));
        d = std::min(d, sdSegment(x, y, cx, cy + 3, cx - 7, cy - 2, 2.2f));
        d = std::min(d, sdSegment(x, y, cx - 7, cy - 2, cx - 7, cy - 6, 2.2f));
        d = std::min(d, sdCircle(x, y, cx - 7, cy - 7.5f, 2.3f));
        d = std::min(d, sdSegment(x, y, cx, cy + 0, cx + 7, cy - 4, 2.2f));
        d = std::min(d, sdSegment(x, y, cx + 7, cy - 4, cx + 7, cy - 7, 2.2f));
        d = std::min(d, sdRoundRect(x, y, cx + 4.8f, cy - 11, cx + 9.2f, cy - 6.8f, 0.5f));
        // The arrow head on top.
        d = std::min(d, std::max(y - (cy - 11), std::fabs(x - cx) - (y - (cy - 17)) * 0.7f));
        c = fill(c, d, glyph);
    }
    // Network: three boxes joined by lines.
    {
        const float cx = 130;
        float d = sdRoundRect(x, y, cx - 5, cy - 13, cx + 5, cy - 5, 1.5f);
        d = std::min(d, sdRoundRect(x, y, cx - 15, cy + 4, cx - 5, cy + 12, 1.5f));
        d = std::min(d, sdRoundRect(x, y, cx + 5, cy + 4, cx + 15, cy + 12, 1.5f));
        d = std::min(d, sdSegment(x, y, cx, cy - 5, cx, cy, 2));
        d = std::min(d, sdSegment(x, y, cx - 10, cy, cx + 10, cy, 2));
        d = std::min(d, sdSegment(x, y, cx - 10, cy, cx - 10, cy + 4, 2));
        d = std::min(d, sdSegment(x, y, cx + 10, cy, cx + 10, cy + 4, 2));
        c = fill(c, d, glyph);
    }
    // Bluetooth rune.
    {
        const float cx = 188;
        float d = sdSegment(x, y, cx, cy - 13, cx, cy + 13, 2.2f);
        d = std::min(d, sdSegment(x, y, cx, cy - 13, cx + 7, cy - 6.5f, 2.2f));
        d = std::min(d, sdSegment(x, y, cx + 7, cy - 6.5f, cx - 7, cy + 6.5f, 2.2f));
        d = std::min(d, sdSegment(x, y, cx - 7, cy - 6.5f, cx + 7, cy + 6.5f, 2.2f));
        d = std::min(d, sdSegment(x, y, cx + 7, cy + 6.5f, cx, cy + 13, 2.2f));
        c = fill(c, d, glyph);
    }
    return c;
}

Rgba bannerPrinter(Rgba c, float x, float y) {
    // Soft shadow under the printer.
    const float ex = (x - 130) / 86, ey = (y - 279) / 9;
    const float e = std::sqrt(ex * ex + ey * ey);
    c = over(c, rgb(0x000000, 0.22f * (1 - smooth(0.55f, 1.0f, e))));
    // Receipt rising out of the paper slot, with printed lines.
    const float paper = sdRoundRect(x, y, 86, 104, 174, 200, 2);
    c = fill(c, paper, rgb(0xFFFFFF));
    // Printed lines are painted only at points inside the receipt, so no part of them shows
    // outside it.
    if (inside(paper)) {
        const struct { float y, left, right; } lines[] = {
            {118, 110, 150}, {132, 98, 162}, {142, 98, 150}, {152, 98, 162}, {162, 98, 140}};
        for (const auto& l : lines)
            c = fill(c, sdSegment(x, y, l.left, l.y, l.right, l.y, 3.2f), rgb(0xB9CCE0));
        c = fill(c, sdSegment(x, y, 98, 176, 162, 176, 1), rgb(0xB9CCE0));
    }
    // Body, front panel, paper slot, button and light.
    c = fill(c, sdRoundRect(x, y, 56, 188, 204, 276, 14), rgb(0xF5F8FC));
    c = fill(c, sdRoundRect(x, y, 56, 244, 204, 276, 14), rgb(0xD9E4F0));
    // A square-cornered strip over the front panel's top edge hides its upper rounded corners,
    // leaving only the bottom ones round.
    c = fill(c, sdRoundRect(x, y, 56, 244, 204, 252, 0), rgb(0xD9E4F0));
    c = fill(c, sdRoundRect(x, y, 78, 194, 182, 202, 3), rgb(0x27384A));
    // The slot takes three layers: a dark bar, the white paper passing through it, then a dark
    // strip over the bar's lower part.
    c = fill(c, sdRoundRect(x, y, 86, 190, 174, 198, 0), rgb(0xFFFFFF));
    c = fill(c, sdRoundRect(x, y, 78, 198, 182, 202, 2), rgb(0x27384A));
    c = fill(c, sdRoundRect(x, y, 74, 256, 130, 264, 4), rgb(0xB4C6DA));
    c = fill(c, sdCircle(x, y, 168, 224, 5), rgb(0xA9BCD1));
    c = fill(c, sdCircle(x, y, 186, 224, 4), rgb(0x34C759));
    return c;
}

Rgba banner(float x, float y) {
    Rgba c = lerp(rgb(0x3597E0), rgb(0x17518C), y / 567.0f);
    c = fill(c, sdCircle(x, y, 250, 40, 110), rgb(0xFFFFFF, 0.06f));
    c = fill(c, sdCircle(x, y, -10, 600, 150), rgb(0xFFFFFF, 0.05f));
    c = stroke(c, sdCircle(x, y, 130, 200, 118), 1.2f, rgb(0xFFFFFF, 0.12f));
    // Two soft waves along the bottom.
    if (y > 500 + 10 * std::sin(x / 38.0f)) c = over(c, rgb(0xFFFFFF, 0.07f));
    if (y > 520 + 8 * std::sin(x / 29.0f + 1.7f)) c = over(c, rgb(0xFFFFFF, 0.07f));
    c = bannerPrinter(c, x, y);
    // A short rule between the printer and the port icons.
    c = fill(c, sdSegment(x, y, 100, 330, 160, 330, 2), rgb(0xFFFFFF, 0.5f));
    return bannerIcons(c, x, y);
}

// The window's drop shadow: a 32 x 32 nine-grid whose middle (the window
// itself, 6 pixels in from each side) is empty.
Rgba shadow(float x, float y) {
    const float d = sdRoundRect(x, y, 6, 6, 26, 26, 2);
    // Inside the 20 x 20 window area (6 to 26 on each axis), the shadow is fully transparent.
    if (d < 0) return {};
    // Alpha falls from 0.40 at the window's edge to 0 at distance 6.5: at d = 3.25, smooth gives
    // 0.5 and 0.5^1.5 is about 0.354, so alpha is about 0.14.
    return rgb(0x000000, 0.40f * std::pow(1 - smooth(0, 6.5f, d), 1.5f));
}

Picture captionButton(bool close, Rgba background) {
    return [close, background](float x, float y) {
        Rgba c = background;
        const Rgba glyph = rgb(0xFFFFFF);
        if (close) {
            // Close is two diagonals crossing at (15, 15), the centre of the 30 x 30 button;
            // minimize, below, is a 10 x 1 bar from x 10 to 20.
            const float d = std::min(sdSegment(x, y, 10.5f, 10.5f, 19.5f, 19.5f, 1.4f),
                                     sdSegment(x, y, 19.5f, 10.5f, 10.5f, 19.5f, 1.4f));
            return fill(c, d, glyph);
        }
        return fill(c, sdRoundRect(x, y, 10, 15, 20, 16, 0), glyph);
    };
}

Picture checkBox(Rgba border, Rgba face, bool checked) {
    return [=](float x, float y) {
        if (checked) {
            // Checked draws a solid rounded square in the border colour with a white tick; face is
            // not used here, so cb_selected passes an empty colour.
            Rgba c = fill({}, sdRoundRect(x, y, 1, 1, 15, 15, 3), border);
            const float tick = std::min(sdSegment(x, y, 4.2f, 8.2f, 6.9f, 10.9f, 1.8f),
                                        sdSegment(x, y, 6.9f, 10.9f, 11.8f, 5.3f, 1.8f));
            return fill(c, tick, rgb(0xFFFFFF));
        }
        // With the edge at 1.5 and a stroke 1 wide, the border covers coordinates 1.0 to 2.0 on
        // each side.
        const float d = sdRoundRect(x, y, 1.5f, 1.5f, 14.5f, 14.5f, 2.5f);
        Rgba c = fill({}, d, face);
        return stroke(c, d, 1.0f, border);
    };
}

}  // namespace

std::vector<PictureFile> stillPictures() {
    const Rgba clear{};
    return {
        // The settings page's height at the window's size (800 x 600 less the
        // caption bar and the border), so that at 100 % it is drawn unscaled.
        {"main/banner.png", 260, 567, banner},
        {"main/shadow.png", 32, 32, shadow},
        {"sysbtn/min.png", 30, 30, captionButton(false, clear)},
        {"sysbtn/min_hot.png", 30, 30, captionButton(false, rgb(0xFFFFFF, 0.20f))},
        {"sysbtn/min_pushed.png", 30, 30, captionButton(false, rgb(0x000000, 0.18f))},
        {"sysbtn/close.png", 30, 30, captionButton(true, clear)},
        {"sysbtn/close_hot.png", 30, 30, captionButton(true, rgb(0xE81123))},
        {"sysbtn/close_pushed.png", 30, 30, captionButton(true, rgb(0xB50E1C))},
        {"common/cb_normal.png", 16, 16, checkBox(rgb(0x9A9A9A), rgb(0xFFFFFF), false)},
        {"common/cb_hot.png", 16, 16, checkBox(rgb(kButton), rgb(0xF2F8FE), false)},
        {"common/cb_pushed.png", 16, 16, checkBox(rgb(kBrand), rgb(0xD8EAF9), false)},
        {"common/cb_selected.png", 16, 16, checkBox(rgb(kButton), {}, true)},
    };
}

Picture loadingFrame(int frame, int frames) {
    return [frame, frames](float x, float y) {
        Rgba c = rgb(0xFFFFFF);
        const float pi = 3.14159265f;
        // One dot per frame, on a circle of radius 13 about (20, 20), starting at the top because
        // the angle begins at -pi / 2.
        for (int i = 0; i < frames; ++i) {
            const float angle = 2 * pi * i / frames - pi / 2;
            const float cx = 20 + 13 * std::cos(angle), cy = 20 + 13 * std::sin(angle);
            // The head dot is darkest; the ones behind it fade out.
            const int age = ((frame - i) % frames + frames) % frames;
            const float alpha = std::max(0.12f, 1.0f - age * 0.11f);
            c = fill(c, sdCircle(x, y, cx, cy, 2.9f - age * 0.08f), rgb(kBrand, alpha));
        }
        return c;
    };
}

}  // namespace skinart

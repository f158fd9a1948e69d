/*
 * Draws through GDI+ on a device context or an image, using GDI for text and a direct alpha blit
 * for pixels shown at their own size. Clips are kept as a stack of intersected rectangles: the top
 * one is set on GDI+ and passed by hand to text and blits, which work on the DC that GDI+ hands
 * out. Round shapes draw their straight parts as whole-pixel rectangles and take the corners from
 * a cached corner bitmap, and images can be cut into nine parts around a corner rectangle.
 */
#include "toolkit/win32/win32_painter.h"

#include <optional>

namespace pos::tk::win32 {
namespace {

// Gdiplus::Rect takes width and height, not right and bottom.
Gdiplus::Rect toRect(const Rect& r) { return Gdiplus::Rect(r.left, r.top, r.width(), r.height()); }

}  // namespace

Win32Painter::Win32Painter(HDC dc, ImageCache& images, FontCache& fonts, int scalePercent)
    : dc_(dc), graphics_(dc), images_(images), fonts_(fonts), scalePercent_(scalePercent) {
    // The half-pixel offset makes pixel-aligned rectangles and images cover exactly their own
    // pixels.
    graphics_.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
}

Win32Painter::Win32Painter(Gdiplus::Image& target, ImageCache& images, FontCache& fonts, int scalePercent)
    : dc_(nullptr), graphics_(&target), images_(images), fonts_(fonts), scalePercent_(scalePercent) {
    graphics_.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
}

void Win32Painter::fillRect(const Rect& r, std::uint32_t argb) {
    if (r.empty()) return;
    // Antialiasing is off so that rectangle edges fall on whole pixels.
    graphics_.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    Gdiplus::SolidBrush brush(toColor(argb));
    graphics_.FillRectangle(&brush, toRect(r));
}

void Win32Painter::fillRoundRect(const Rect& r, int radius, std::uint32_t argb) {
    if (r.empty()) return;
    if (radius <= 0) return fillRect(r, argb);
    roundShape(r, radius, 0, argb);
}

void Win32Painter::drawBorder(const Rect& r, int width, std::uint32_t argb, int radius) {
    if (r.empty() || width <= 0) return;
    if (radius > 0) return roundShape(r, radius, width, argb);
    // Whole pixels on all four sides, whatever the scale.
    const int w = std::min({width, (r.width() + 1) / 2, (r.height() + 1) / 2});
    fillRect(Rect{r.left, r.top, r.right, r.top + w}, argb);
    fillRect(Rect{r.left, r.bottom - w, r.right, r.bottom}, argb);
    fillRect(Rect{r.left, r.top + w, r.left + w, r.bottom - w}, argb);
    fillRect(Rect{r.right - w, r.top + w, r.right, r.bottom - w}, argb);
}

// Ring 0 fills the shape, and a positive ring draws an outline that wide. Radius and ring are
// capped at half the shorter side, and c is the larger of the two. Example: a 20 by 10 rectangle
// with radius 8 caps radius at 5; the middle band is empty, the top and bottom bands are 10 by 5,
// and four 5 by 5 corners complete it.
void Win32Painter::roundShape(const Rect& r, int radius, int ring, std::uint32_t argb) {
    const int limit = std::min(r.width(), r.height()) / 2;
    radius = std::min(radius, limit);
    ring = std::min(ring, limit);
    const int c = std::max(radius, ring);  // side of a corner square
    if (c <= 0) return;
    // The straight parts are whole pixels; only the corners are computed.
    if (ring == 0) {
        fillRect(Rect{r.left, r.top + c, r.right, r.bottom - c}, argb);
        fillRect(Rect{r.left + c, r.top, r.right - c, r.top + c}, argb);
        fillRect(Rect{r.left + c, r.bottom - c, r.right - c, r.bottom}, argb);
    } else {
        fillRect(Rect{r.left + c, r.top, r.right - c, r.top + ring}, argb);
        fillRect(Rect{r.left + c, r.bottom - ring, r.right - c, r.bottom}, argb);
        fillRect(Rect{r.left, r.top + c, r.left + ring, r.bottom - c}, argb);
        fillRect(Rect{r.right - ring, r.top + c, r.right, r.bottom - c}, argb);
    }
    // The cached bitmap holds the four corners as quarters of a 2c square; bit 0 of the counter
    // picks the right column and bit 1 the bottom row.
    const AlphaBitmap* square = images_.corners(c, radius, ring, argb);
    if (!square) return;
    for (int corner = 0; corner < 4; ++corner) {
        const bool right = corner & 1, bottom = corner & 2;
        const Rect source{right ? c : 0, bottom ? c : 0, right ? 2 * c : c, bottom ? 2 * c : c};
        const Point to{right ? r.right - c : r.left, bottom ? r.bottom - c : r.top};
        // When there is a DC the blit is tried first; GDI+ draws the quarter if it fails.
        if (!dc_ || !blit(*square, to, source)) square->draw(graphics_, to, source);
    }
}

void Win32Painter::drawLine(Point from, Point to, int width, std::uint32_t argb) {
    graphics_.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen pen(toColor(argb), static_cast<Gdiplus::REAL>(width));
    pen.SetStartCap(Gdiplus::LineCapRound);
    pen.SetEndCap(Gdiplus::LineCapRound);
    graphics_.DrawLine(&pen, from.x, from.y, to.x, to.y);
}

// GDI text on the DC that GDI+ hands out: pending GDI+ drawing is flushed first, and the DC state,
// including the clip added for the top of the stack, is saved and restored around the drawing.
void Win32Painter::drawText(const Rect& r, std::wstring_view text, const FontSpec& font, std::uint32_t argb,
                            unsigned format) {
    if (r.empty() || text.empty()) return;
    graphics_.Flush();
    HDC dc = graphics_.GetHDC();
    const int saved = ::SaveDC(dc);
    if (!clips_.empty()) {
        const Rect& c = clips_.back();
        ::IntersectClipRect(dc, c.left, c.top, c.right, c.bottom);
    }
    ::SelectObject(dc, fonts_.get(font));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
    RECT rc{r.left, r.top, r.right, r.bottom};
    // DT_NOPREFIX keeps ampersands literal instead of turning them into underlines.
    UINT flags = format | DT_NOPREFIX;
    if (flags & DT_WORDBREAK) {
        // DrawText centres only single lines vertically; place a wrapped block by hand.
        RECT calc = rc;
        ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &calc, (flags & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
        const int h = calc.bottom - calc.top;
        // Example: a wrapped block 30 high in a box 100 high starts 35 lower when centred, or 70
        // lower when placed at the bottom.
        if ((format & textfmt::kVCenter) && h < r.height()) rc.top += (r.height() - h) / 2;
        else if ((format & textfmt::kBottom) && h < r.height()) rc.top = rc.bottom - h;
        // The vertical flags are cleared because the block is already placed; a block taller than
        // the box keeps its top.
        flags &= ~(DT_VCENTER | DT_BOTTOM);
    }
    ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rc, flags);
    ::RestoreDC(dc, saved);
    graphics_.ReleaseHDC(dc);
}

// False when nothing can be drawn (no reference, no picture, empty source); true once those hold,
// even when the destination is empty.
bool Win32Painter::drawImage(const ImageRef& ref, const Rect& bounds, int frame) {
    if (ref.empty()) return false;
    const ImageCache::Picture picture = images_.get(ref.file, frame, scalePercent_);
    Gdiplus::Image* image = picture.image;
    if (!image) return false;
    // Picture pixels per pixel of the plain file. Example: with a factor of 2, a source of
    // {10,0,30,16} becomes {20,0,60,32} before it is clamped to the picture's size.
    const int f = picture.factor;
    const int iw = static_cast<int>(image->GetWidth());
    const int ih = static_cast<int>(image->GetHeight());
    // Source rectangles are written in pixels of the plain file.
    Rect src = ref.source ? Rect{ref.source->left * f, ref.source->top * f, ref.source->right * f, ref.source->bottom * f}
                          : Rect{0, 0, iw, ih};
    src.right = std::min(src.right, iw);
    src.bottom = std::min(src.bottom, ih);
    if (src.empty()) return false;
    Rect dst = bounds;
    // The destination rectangle is relative to the top-left of the bounds.
    if (ref.dest) dst = ref.dest->offset(bounds.left, bounds.top);
    if (dst.empty()) return true;

    // Parts shown at their own size are blended straight from the picture's
    // pixels; scaled parts go through GDI+'s resampling.
    const AlphaBitmap* pixels = dc_ ? images_.pixels(picture) : nullptr;
    Gdiplus::ImageAttributes attributes;
    // Mirrored wrapping means resampling near a part's edge reads pixels from the image itself
    // rather than blank ones.
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    auto part = [&](const Rect& d, const Rect& s) {
        if (d.empty() || s.empty()) return;
        const bool sameSize = d.width() == s.width() && d.height() == s.height();
        // A same-size part is blitted from cached pixels when a DC exists; otherwise, or if the
        // blit fails, GDI+ draws it, with nearest neighbour for same size and bicubic when scaled.
        if (sameSize && pixels && blit(*pixels, Point{d.left, d.top}, s)) return;
        graphics_.SetInterpolationMode(sameSize ? Gdiplus::InterpolationModeNearestNeighbor
                                                : Gdiplus::InterpolationModeHighQualityBicubic);
        graphics_.DrawImage(image, toRect(d), s.left, s.top, s.width(), s.height(), Gdiplus::UnitPixel, &attributes);
    };
    const Rect& c = ref.corner;
    // With no corner rectangle, the whole source stretches over the destination.
    if (c == Rect{}) {
        part(dst, src);
        return true;
    }
    // Nine parts: corners keep their size (scaled with the window), edges
    // stretch one way, the middle both.
    auto scaled = [&](int v) { return (v * scalePercent_ + 50) / 100; };
    // Source edges are file pixels times the factor, and destination edges are scaled pixels; a
    // left corner of 4 with a factor of 2 at 150% puts the source edge at left+8 and the
    // destination edge at left+6.
    const int xs[] = {src.left, src.left + c.left * f, src.right - c.right * f, src.right};
    const int ys[] = {src.top, src.top + c.top * f, src.bottom - c.bottom * f, src.bottom};
    const int xd[] = {dst.left, dst.left + scaled(c.left), dst.right - scaled(c.right), dst.right};
    const int yd[] = {dst.top, dst.top + scaled(c.top), dst.bottom - scaled(c.bottom), dst.bottom};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // With hole set, the middle part is left undrawn, as for a frame.
            if (ref.hole && row == 1 && col == 1) continue;
            part(Rect{xd[col], yd[row], xd[col + 1], yd[row + 1]}, Rect{xs[col], ys[row], xs[col + 1], ys[row + 1]});
        }
    return true;
}

// Flushes GDI+ and draws on its DC, clipped to the top of the stack; it returns false when no DC
// is available or the bitmap does not draw, and the callers then fall back to GDI+.
bool Win32Painter::blit(const AlphaBitmap& pixels, Point to, const Rect& source) {
    graphics_.Flush();
    HDC dc = graphics_.GetHDC();
    if (!dc) return false;
    const bool drawn = pixels.draw(dc, to, source, clips_.empty() ? std::nullopt : std::optional<Rect>(clips_.back()));
    graphics_.ReleaseHDC(dc);
    return drawn;
}

void Win32Painter::pushClip(const Rect& r) {
    // Each clip is intersected with the one below it, so popping brings back the previous area
    // exactly.
    clips_.push_back(clips_.empty() ? r : clips_.back().intersect(r));
    applyClip();
}

void Win32Painter::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Win32Painter::applyClip() {
    if (clips_.empty()) graphics_.ResetClip();
    else graphics_.SetClip(toRect(clips_.back()));
}

}  // namespace pos::tk::win32

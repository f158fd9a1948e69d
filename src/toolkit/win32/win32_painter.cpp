#include "toolkit/win32/win32_painter.h"

namespace pos::tk::win32 {
namespace {

Gdiplus::Rect toRect(const Rect& r) { return Gdiplus::Rect(r.left, r.top, r.width(), r.height()); }

void roundedPath(Gdiplus::GraphicsPath& path, Gdiplus::RectF r, float radius) {
    radius = std::min({radius, r.Width / 2, r.Height / 2});
    if (radius <= 0.5f) {
        path.AddRectangle(r);
        return;
    }
    const float d = radius * 2;
    path.AddArc(r.X, r.Y, d, d, 180, 90);
    path.AddArc(r.X + r.Width - d, r.Y, d, d, 270, 90);
    path.AddArc(r.X + r.Width - d, r.Y + r.Height - d, d, d, 0, 90);
    path.AddArc(r.X, r.Y + r.Height - d, d, d, 90, 90);
    path.CloseFigure();
}

}  // namespace

Win32Painter::Win32Painter(HDC dc, ImageCache& images, FontCache& fonts)
    : dc_(dc), graphics_(dc), images_(images), fonts_(fonts) {
    graphics_.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
}

void Win32Painter::fillRect(const Rect& r, std::uint32_t argb) {
    if (r.empty()) return;
    graphics_.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    Gdiplus::SolidBrush brush(toColor(argb));
    graphics_.FillRectangle(&brush, toRect(r));
}

void Win32Painter::fillRoundRect(const Rect& r, int radius, std::uint32_t argb) {
    if (r.empty()) return;
    if (radius <= 0) return fillRect(r, argb);
    graphics_.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::GraphicsPath path;
    roundedPath(path, Gdiplus::RectF(r.left, r.top, r.width(), r.height()), radius / 2.0f);
    Gdiplus::SolidBrush brush(toColor(argb));
    graphics_.FillPath(&brush, &path);
}

void Win32Painter::drawBorder(const Rect& r, int width, std::uint32_t argb, int radius) {
    if (r.empty() || width <= 0) return;
    const float half = width / 2.0f;
    const Gdiplus::RectF inner(r.left + half, r.top + half, r.width() - width, r.height() - width);
    Gdiplus::Pen pen(toColor(argb), static_cast<Gdiplus::REAL>(width));
    if (radius > 0) {
        graphics_.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::GraphicsPath path;
        roundedPath(path, inner, radius / 2.0f);
        graphics_.DrawPath(&pen, &path);
    } else {
        graphics_.SetSmoothingMode(Gdiplus::SmoothingModeNone);
        graphics_.DrawRectangle(&pen, inner);
    }
}

void Win32Painter::drawLine(Point from, Point to, int width, std::uint32_t argb) {
    graphics_.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen pen(toColor(argb), static_cast<Gdiplus::REAL>(width));
    pen.SetStartCap(Gdiplus::LineCapRound);
    pen.SetEndCap(Gdiplus::LineCapRound);
    graphics_.DrawLine(&pen, from.x, from.y, to.x, to.y);
}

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
    UINT flags = format | DT_NOPREFIX;
    if (flags & DT_WORDBREAK) {
        // DrawText centres only single lines vertically; place a wrapped block by hand.
        RECT calc = rc;
        ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &calc, (flags & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
        const int h = calc.bottom - calc.top;
        if ((format & textfmt::kVCenter) && h < r.height()) rc.top += (r.height() - h) / 2;
        else if ((format & textfmt::kBottom) && h < r.height()) rc.top = rc.bottom - h;
        flags &= ~(DT_VCENTER | DT_BOTTOM);
    }
    ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rc, flags);
    ::RestoreDC(dc, saved);
    graphics_.ReleaseHDC(dc);
}

bool Win32Painter::drawImage(const ImageRef& ref, const Rect& bounds, int frame) {
    if (ref.empty()) return false;
    Gdiplus::Image* image = images_.get(ref.file, frame);
    if (!image) return false;
    const int iw = static_cast<int>(image->GetWidth());
    const int ih = static_cast<int>(image->GetHeight());
    Rect src = ref.source.value_or(Rect{0, 0, iw, ih});
    src.right = std::min(src.right, iw);
    src.bottom = std::min(src.bottom, ih);
    if (src.empty()) return false;
    Rect dst = bounds;
    if (ref.dest) dst = ref.dest->offset(bounds.left, bounds.top);
    if (dst.empty()) return true;

    const bool sameSize = dst.width() == src.width() && dst.height() == src.height();
    graphics_.SetInterpolationMode(sameSize ? Gdiplus::InterpolationModeNearestNeighbor
                                            : Gdiplus::InterpolationModeHighQualityBicubic);
    Gdiplus::ImageAttributes attributes;
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    auto part = [&](const Rect& d, const Rect& s) {
        if (d.empty() || s.empty()) return;
        graphics_.DrawImage(image, toRect(d), s.left, s.top, s.width(), s.height(), Gdiplus::UnitPixel, &attributes);
    };
    const Rect& c = ref.corner;
    if (c == Rect{}) {
        part(dst, src);
        return true;
    }
    // Nine parts: corners keep their size, edges stretch one way, the middle both.
    const int xs[] = {src.left, src.left + c.left, src.right - c.right, src.right};
    const int ys[] = {src.top, src.top + c.top, src.bottom - c.bottom, src.bottom};
    const int xd[] = {dst.left, dst.left + c.left, dst.right - c.right, dst.right};
    const int yd[] = {dst.top, dst.top + c.top, dst.bottom - c.bottom, dst.bottom};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (ref.hole && row == 1 && col == 1) continue;
            part(Rect{xd[col], yd[row], xd[col + 1], yd[row + 1]}, Rect{xs[col], ys[row], xs[col + 1], ys[row + 1]});
        }
    return true;
}

void Win32Painter::pushClip(const Rect& r) {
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

// The toolkit's painter over GDI+ (shapes, scaled images) and GDI (text,
// pictures at their own size) on one off-screen bitmap of a window.
#pragma once

#include <vector>

#include "toolkit/core/painter.h"
#include "toolkit/win32/font_cache.h"
#include "toolkit/win32/gdiplus_api.h"
#include "toolkit/win32/image_cache.h"

namespace pos::tk::win32 {

class Win32Painter final : public Painter {
public:
    // scalePercent: the window's scale (100 at 96 DPI), for the corners of
    // nine-part images and the choice of larger picture files.
    Win32Painter(HDC dc, ImageCache& images, FontCache& fonts, int scalePercent = 100);
    // Draws into a picture (its alpha kept), e.g. the window shadow.
    Win32Painter(Gdiplus::Image& target, ImageCache& images, FontCache& fonts, int scalePercent = 100);

    void fillRect(const Rect& r, std::uint32_t argb) override;
    void fillRoundRect(const Rect& r, int radius, std::uint32_t argb) override;
    void drawBorder(const Rect& r, int width, std::uint32_t argb, int radius) override;
    void drawLine(Point from, Point to, int width, std::uint32_t argb) override;
    void drawText(const Rect& r, std::wstring_view text, const FontSpec& font, std::uint32_t argb,
                  unsigned format) override;
    bool drawImage(const ImageRef& image, const Rect& bounds, int frame) override;
    void pushClip(const Rect& r) override;
    void popClip() override;

private:
    void applyClip();
    // Blends `source` of `pixels` at `to` (same size) through the device
    // context, inside the current clip; false when it could not.
    bool blit(const AlphaBitmap& pixels, Point to, const Rect& source);
    // A rounded rectangle filled (ring 0) or its border `ring` pixels wide.
    void roundShape(const Rect& r, int radius, int ring, std::uint32_t argb);

    HDC dc_;
    Gdiplus::Graphics graphics_;
    ImageCache& images_;
    FontCache& fonts_;
    int scalePercent_;
    std::vector<Rect> clips_;
};

}  // namespace pos::tk::win32

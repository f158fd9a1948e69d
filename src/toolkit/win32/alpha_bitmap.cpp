/*
 * Wraps a 32-bit top-down DIB section selected into its own memory DC. The same pixels can be
 * written directly through bits_, alpha-blended onto a GDI device context, or drawn through a GDI+
 * bitmap view that shares them. fromImage fills it in premultiplied ARGB, the layout both draw
 * paths treat the pixels as. Each draw checks ok() and an empty source first.
 */
#include "toolkit/win32/alpha_bitmap.h"

#include <cstring>

namespace pos::tk::win32 {

AlphaBitmap::AlphaBitmap(int width, int height) {
    // A zero or negative size leaves an empty bitmap with no GDI objects.
    if (width <= 0 || height <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The DC is created only when the DIB exists. On any failure the constructor returns with
    // whatever handles it got, the destructor frees them, and width, height and bits stay unset.
    memory_ = bitmap_ ? ::CreateCompatibleDC(nullptr) : nullptr;
    if (!bitmap_ || !bits || !memory_) return;
    old_ = ::SelectObject(memory_, bitmap_);
    width_ = width;
    height_ = height;
    bits_ = static_cast<std::uint32_t*>(bits);
    // 32-bit rows need no padding, so clearing width*height*4 bytes starts every pixel as
    // transparent black. For example, a 10x5 bitmap clears 200 bytes.
    std::memset(bits_, 0, static_cast<std::size_t>(width) * height * 4);
}

AlphaBitmap::~AlphaBitmap() {
    if (memory_) {
        // The original object is selected back before the DC is deleted, so the DIB is no longer
        // selected into it when DeleteObject runs.
        if (old_) ::SelectObject(memory_, old_);
        ::DeleteDC(memory_);
    }
    if (bitmap_) ::DeleteObject(bitmap_);
}

std::unique_ptr<AlphaBitmap> AlphaBitmap::fromImage(Gdiplus::Bitmap& source) {
    const int w = static_cast<int>(source.GetWidth()), h = static_cast<int>(source.GetHeight());
    auto picture = std::make_unique<AlphaBitmap>(w, h);
    if (!picture->ok()) return nullptr;
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data{};
    // LockBits converts to premultiplied ARGB, which AlphaBlend with AC_SRC_ALPHA expects.
    if (source.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) return nullptr;
    for (int y = 0; y < h; ++y)
        std::memcpy(picture->row(y), static_cast<const std::uint8_t*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
                    static_cast<std::size_t>(w) * 4);
    source.UnlockBits(&data);
    return picture;
}

bool AlphaBitmap::draw(HDC dc, Point at, const Rect& source, const std::optional<Rect>& clip) const {
    // Returns false without touching dc when there is nothing to draw.
    if (!ok() || source.empty()) return false;
    // SaveDC and RestoreDC undo the clip intersection, so the caller's clip region is unchanged
    // afterwards.
    const int saved = ::SaveDC(dc);
    if (clip) ::IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Source and destination sizes match, so pixels are copied 1:1 with per-pixel alpha and
    // constant alpha 255.
    const BOOL drawn = ::GdiAlphaBlend(dc, at.x, at.y, source.width(), source.height(), memory_, source.left,
                                       source.top, source.width(), source.height(), blend);
    ::RestoreDC(dc, saved);
    return drawn != FALSE;
}

void AlphaBitmap::draw(Gdiplus::Graphics& graphics, Point at, const Rect& source) const {
    if (!ok() || source.empty()) return;
    const auto view = gdiplusView();
    // Nearest-neighbour sampling keeps the pixels exact at this 1:1 size.
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    graphics.DrawImage(view.get(), Gdiplus::Rect(at.x, at.y, source.width(), source.height()), source.left, source.top,
                       source.width(), source.height(), Gdiplus::UnitPixel);
}

std::unique_ptr<Gdiplus::Bitmap> AlphaBitmap::gdiplusView() const {
    // The GDI+ bitmap points at bits_ with a stride of width*4 instead of copying, so it must not
    // outlive this object.
    return std::make_unique<Gdiplus::Bitmap>(width_, height_, width_ * 4, PixelFormat32bppPARGB,
                                             reinterpret_cast<BYTE*>(bits_));
}

}  // namespace pos::tk::win32

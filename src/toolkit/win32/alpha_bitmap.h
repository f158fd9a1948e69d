// Premultiplied 32-bit pictures held in a DIB section and drawn with GDI's
// alpha blend. A picture shown at its own size goes this way: GDI+ would
// resample it pixel by pixel even when nothing is scaled, which on Wine costs
// several milliseconds for a large picture on every paint.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "toolkit/core/geometry.h"
#include "toolkit/win32/gdiplus_api.h"

namespace pos::tk::win32 {

class AlphaBitmap {
public:
    // A transparent picture; ok() is false when the system gave no bitmap.
    AlphaBitmap(int width, int height);
    ~AlphaBitmap();
    AlphaBitmap(const AlphaBitmap&) = delete;
    AlphaBitmap& operator=(const AlphaBitmap&) = delete;

    // The current frame of a decoded bitmap, premultiplied; null when its
    // pixels can't be read back.
    static std::unique_ptr<AlphaBitmap> fromImage(Gdiplus::Bitmap& source);

    [[nodiscard]] bool ok() const { return bits_ != nullptr; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Row y, top row first: width() premultiplied ARGB pixels.
    std::uint32_t* row(int y) { return bits_ + static_cast<std::ptrdiff_t>(y) * width_; }
    // A memory device context with the picture selected, for GDI calls that
    // read or write it; call GdiFlush before touching row() after them.
    [[nodiscard]] HDC dc() const { return memory_; }

    // Blends the part `source` over `dc` at `at` (same size), inside `clip`
    // when one is given. Returns false when nothing could be drawn.
    bool draw(HDC dc, Point at, const Rect& source, const std::optional<Rect>& clip) const;
    // The same part drawn by GDI+ at `at`, for targets that have no device
    // context of their own (a picture being drawn).
    void draw(Gdiplus::Graphics& graphics, Point at, const Rect& source) const;
    // A GDI+ bitmap over these pixels (no copy); it must not outlive them.
    [[nodiscard]] std::unique_ptr<Gdiplus::Bitmap> gdiplusView() const;

private:
    int width_ = 0;
    int height_ = 0;
    HBITMAP bitmap_ = nullptr;
    HDC memory_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

}  // namespace pos::tk::win32

// Images of the archive decoded by GDI+ (PNG, JPEG, BMP, animated GIF) as
// bitmaps, kept per window by file name. A file that can't be read or
// decoded is remembered as missing, so a broken layout doesn't retry on
// every paint.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>

#include "toolkit/core/painter.h"
#include "formats/resources/resource_manager.h"
#include "toolkit/win32/alpha_bitmap.h"
#include "toolkit/win32/gdiplus_api.h"

namespace pos::tk::win32 {

class ImageCache {
public:
    explicit ImageCache(ResourceManager& resources) : resources_(resources) {}
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    struct Entry;
    struct Picture {
        Gdiplus::Image* image = nullptr;  // null: not found or not decodable
        int factor = 1;                   // pixels of the file per 100 % pixel
        Entry* entry = nullptr;
    };
    // The decoded image showing `frame` (for animations). Above 100 % scale
    // the double-size file ("name@2x.png") when the archive has one.
    Picture get(const std::wstring& file, int frame = 0, int scalePercent = 100);
    [[nodiscard]] std::optional<ImageInfo> info(const std::wstring& file);
    // The picture's pixels ready for GDI's alpha blend, made on first use;
    // null for animations (their frame changes) and undecodable pictures.
    const AlphaBitmap* pixels(const Picture& picture);
    // The four anti-aliased corners of a rounded rectangle in one square of
    // 2c x 2c pixels (top-left corner in the top-left quarter, and so on),
    // filled with `argb`; kept for the window's life.
    const AlphaBitmap* corners(int c, int radius, int ring, std::uint32_t argb);
    void clear();

private:
    Entry* load(const std::wstring& file);
    static std::unique_ptr<Entry> fromSimplePng(std::span<const std::uint8_t> bytes);
    static Gdiplus::Image* showFrame(Entry& e, int frame);

    ResourceManager& resources_;
    std::map<std::wstring, std::unique_ptr<Entry>> entries_;  // null entry: missing
    std::map<std::tuple<int, int, int, std::uint32_t>, std::unique_ptr<AlphaBitmap>> corners_;
};

struct ImageCache::Entry {
    // Declared first so that it goes last: the image may draw from it.
    std::unique_ptr<AlphaBitmap> pixels;
    std::unique_ptr<Gdiplus::Image> image;
    IStream* stream = nullptr;  // GDI+ reads from it for the image's life
    ImageInfo info;
    int frame = 0;
    bool pixelsTried = false;
};

}  // namespace pos::tk::win32

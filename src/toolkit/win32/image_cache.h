// Images of the archive decoded by GDI+ (PNG, JPEG, BMP, animated GIF),
// kept per window by file name. A file that can't be read or decoded is
// remembered as missing, so a broken layout doesn't retry on every paint.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/core/painter.h"
#include "toolkit/resources/resource_manager.h"
#include "toolkit/win32/gdiplus_api.h"

namespace pos::tk::win32 {

class ImageCache {
public:
    explicit ImageCache(ResourceManager& resources) : resources_(resources) {}
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    struct Picture {
        Gdiplus::Image* image = nullptr;  // null: not found or not decodable
        int factor = 1;                   // pixels of the file per 100 % pixel
    };
    // The decoded image showing `frame` (for animations). Above 100 % scale
    // the double-size file ("name@2x.png") when the archive has one.
    Picture get(const std::wstring& file, int frame = 0, int scalePercent = 100);
    [[nodiscard]] std::optional<ImageInfo> info(const std::wstring& file);
    void clear();

private:
    struct Entry {
        std::unique_ptr<Gdiplus::Image> image;
        IStream* stream = nullptr;  // GDI+ reads from it for the image's life
        ImageInfo info;
        int frame = 0;
    };
    Entry* load(const std::wstring& file);
    static Gdiplus::Image* showFrame(Entry& e, int frame);

    ResourceManager& resources_;
    std::map<std::wstring, std::unique_ptr<Entry>> entries_;  // null entry: missing
};

}  // namespace pos::tk::win32

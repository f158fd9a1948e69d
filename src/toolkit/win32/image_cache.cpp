/*
 * Loads pictures by file name from the resources once and keeps them until clear(). A PNG the
 * simple decoder reads becomes premultiplied pixels with a GDI+ bitmap over them; anything else is
 * decoded by GDI+ from an in-memory stream kept beside the bitmap. get() prefers an @2x file above
 * 100% scale and selects the asked animation frame, pixels() makes a premultiplied copy of a still
 * picture on first request, and corners() builds mirrored anti-aliased corner squares per size,
 * radius, ring and colour. A file that fails to load is cached as null, so it is not read again.
 */
#include "toolkit/win32/image_cache.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "formats/picture/png_decoder.h"
#include "toolkit/win32/corner_mask.h"

namespace pos::tk::win32 {

void ensureGdiplus() {
    // call_once makes startup happen once even when first calls race; the token is static and no
    // shutdown is made here.
    static std::once_flag once;
    std::call_once(once, [] {
        static ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    });
}

ImageCache::~ImageCache() { clear(); }

void ImageCache::clear() {
    for (auto& [file, e] : entries_)
        if (e) {
            // Each image is dropped before the stream it was decoded from is released.
            e->image.reset();
            if (e->stream) e->stream->Release();
        }
    entries_.clear();
    corners_.clear();
}

// The skin's own pictures are read here, straight into the pixels the
// painter blends, with a GDI+ bitmap over the same memory for scaled
// drawing: the system's codecs are not needed for them.
std::unique_ptr<ImageCache::Entry> ImageCache::fromSimplePng(std::span<const std::uint8_t> bytes) {
    auto decoded = decodeSimplePng(bytes);
    if (!decoded) return nullptr;
    auto pixels = std::make_unique<AlphaBitmap>(decoded->width, decoded->height);
    if (!pixels->ok()) return nullptr;
    // Each decoded row is width 32-bit pixels, copied into the matching DIB row.
    for (int y = 0; y < decoded->height; ++y)
        std::memcpy(pixels->row(y), decoded->pixels.data() + static_cast<std::size_t>(y) * decoded->width,
                    static_cast<std::size_t>(decoded->width) * 4);
    ensureGdiplus();
    std::unique_ptr<Gdiplus::Bitmap> image = pixels->gdiplusView();
    // The view shares the DIB's memory, so the entry keeps the pixels; pixelsTried stops pixels()
    // from deriving them again.
    if (image->GetLastStatus() != Gdiplus::Ok) return nullptr;
    auto entry = std::make_unique<Entry>();
    entry->info.size = Size{decoded->width, decoded->height};
    entry->info.frames = 1;
    entry->pixels = std::move(pixels);
    entry->pixelsTried = true;
    entry->image = std::move(image);
    return entry;
}

ImageCache::Entry* ImageCache::load(const std::wstring& file) {
    const auto it = entries_.find(file);
    if (it != entries_.end()) return it->second.get();
    std::unique_ptr<Entry> entry;
    const auto bytes = resources_.readFile(file);
    // The simple decoder is tried first; only when it fails do the same bytes go to GDI+.
    if (bytes && !bytes->empty()) entry = fromSimplePng(*bytes);
    if (!entry && bytes && !bytes->empty()) {
        ensureGdiplus();
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes->size());
        if (memory) {
            if (void* p = ::GlobalLock(memory)) {
                std::memcpy(p, bytes->data(), bytes->size());
                ::GlobalUnlock(memory);
            }
            IStream* stream = nullptr;
            // TRUE hands the HGLOBAL to the stream, which frees it on its last release; when no
            // stream is made, the memory is freed here.
            if (SUCCEEDED(::CreateStreamOnHGlobal(memory, TRUE, &stream))) {
                // A bitmap (not a plain image) so that its pixels can be read back.
                std::unique_ptr<Gdiplus::Image> image = std::make_unique<Gdiplus::Bitmap>(stream);
                if (image->GetLastStatus() == Gdiplus::Ok && image->GetWidth() > 0) {
                    entry = std::make_unique<Entry>();
                    entry->info.size = Size{static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight())};
                    GUID dimension = Gdiplus::FrameDimensionTime;
                    const UINT frames = image->GetFrameCount(&dimension);
                    // A still picture may report 0 frames in the time dimension; frames is at
                    // least 1 either way.
                    entry->info.frames = frames > 0 ? static_cast<int>(frames) : 1;
                    if (entry->info.frames > 1) {
                        // PropertyTagFrameDelay: hundredths of a second per frame.
                        const UINT size = image->GetPropertyItemSize(0x5100);
                        if (size > 0) {
                            std::vector<std::uint8_t> buffer(size);
                            auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
                            // Only the first delay of the property's array is read and used for
                            // every frame: a value of 8 gives 80 ms. A missing or zero delay
                            // becomes 100 ms.
                            if (image->GetPropertyItem(0x5100, size, item) == Gdiplus::Ok && item->length >= 4)
                                entry->info.frameDelayMs = static_cast<int>(*static_cast<UINT*>(item->value)) * 10;
                        }
                        if (entry->info.frameDelayMs <= 0) entry->info.frameDelayMs = 100;
                    }
                    entry->image = std::move(image);
                    // The stream must stay open while the bitmap lives; clear() releases it.
                    entry->stream = stream;
                } else {
                    image.reset();
                    stream->Release();
                }
            } else {
                ::GlobalFree(memory);
            }
        }
    }
    Entry* raw = entry.get();
    entries_[file] = std::move(entry);
    return raw;
}

namespace {

// "main/banner.png" -> "main/banner@2x.png"
std::wstring doubleSizeName(const std::wstring& file) {
    const auto slash = file.find_last_of(L"/\\");
    const auto dot = file.rfind(L'.');
    // With no extension, or a dot only inside a directory name, the suffix goes at the end:
    // "dir.v/logo" becomes "dir.v/logo@2x".
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return file + L"@2x";
    return file.substr(0, dot) + L"@2x" + file.substr(dot);
}

}  // namespace

Gdiplus::Image* ImageCache::showFrame(Entry& e, int frame) {
    // Only animations switch, and only when the frame changed; the index wraps, so frame 7 of 3
    // selects frame 1 while e.frame stores 7.
    if (e.info.frames > 1 && frame != e.frame) {
        GUID dimension = Gdiplus::FrameDimensionTime;
        e.image->SelectActiveFrame(&dimension, static_cast<UINT>(frame % e.info.frames));
        e.frame = frame;
    }
    return e.image.get();
}

ImageCache::Picture ImageCache::get(const std::wstring& file, int frame, int scalePercent) {
    // Above 100%, an @2x file is tried first and returned with factor 2; when it is missing, the
    // plain file comes back with factor 1.
    if (scalePercent > 100)
        if (Entry* big = load(doubleSizeName(file))) return Picture{showFrame(*big, frame), 2, big};
    Entry* e = load(file);
    if (!e) return {};
    return Picture{showFrame(*e, frame), 1, e};
}

const AlphaBitmap* ImageCache::pixels(const Picture& picture) {
    Entry* e = picture.entry;
    // Animations get no copy, since fromImage would take only the current frame; the attempt is
    // made once, so a failed conversion stays null.
    if (!e || !e->image || e->info.frames > 1) return nullptr;
    if (!e->pixelsTried) {
        e->pixelsTried = true;
        // fromSimplePng's image is a Bitmap as well, being a gdiplusView.
        e->pixels = AlphaBitmap::fromImage(static_cast<Gdiplus::Bitmap&>(*e->image));  // made as one in load()
    }
    return e->pixels.get();
}

const AlphaBitmap* ImageCache::corners(int c, int radius, int ring, std::uint32_t argb) {
    // operator[] makes an empty slot on first use; when the bitmap cannot be made, the slot stays
    // null and a later call tries again.
    auto& slot = corners_[{c, radius, ring, argb}];
    if (slot) return slot.get();
    auto square = std::make_unique<AlphaBitmap>(2 * c, 2 * c);
    if (!square->ok()) return nullptr;
    const std::vector<float> mask = roundCornerMask(c, static_cast<float>(radius), static_cast<float>(ring));
    const float alpha = static_cast<float>((argb >> 24) & 0xFF);
    const std::uint32_t rgb[3] = {(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF};
    for (int y = 0; y < 2 * c; ++y) {
        std::uint32_t* row = square->row(y);
        // The mask covers only the top-left c by c quarter; the other quarters mirror it: with c =
        // 4, x = 6 reads mask column 1.
        const int my = y < c ? y : 2 * c - 1 - y;
        for (int x = 0; x < 2 * c; ++x) {
            const int mx = x < c ? x : 2 * c - 1 - x;
            const float cover = mask[static_cast<std::size_t>(my) * c + mx];
            // The colour's alpha times coverage, rounded: alpha 255 at coverage 0.5 gives 128.
            const std::uint32_t a = static_cast<std::uint32_t>(alpha * cover + 0.5f);
            // Premultiplied: each colour channel scaled by the pixel's alpha.
            row[x] = (a << 24) | ((rgb[0] * a / 255) << 16) | ((rgb[1] * a / 255) << 8) | (rgb[2] * a / 255);
        }
    }
    slot = std::move(square);
    return slot.get();
}

std::optional<ImageInfo> ImageCache::info(const std::wstring& file) {
    Entry* e = load(file);
    // A file that failed to load has no info, and load() remembers the failure.
    if (!e) return std::nullopt;
    return e->info;
}

}  // namespace pos::tk::win32

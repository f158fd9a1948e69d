// Feeds arbitrary bytes to the skin's PNG reader: a picture it returns has
// the size its header gave, within the limit, and premultiplied pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formats/picture/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto picture = pos::tk::decodeSimplePng(std::span<const std::uint8_t>(data, size));
    if (!picture) return 0;
    if (picture->width <= 0 || picture->height <= 0 || picture->width > pos::tk::kMaxDecodedSide ||
        picture->height > pos::tk::kMaxDecodedSide ||
        picture->pixels.size() != static_cast<std::size_t>(picture->width) * picture->height)
        std::abort();
    for (std::uint32_t p : picture->pixels)
        for (int shift = 0; shift < 24; shift += 8)
            if (((p >> shift) & 0xFF) > (p >> 24)) std::abort();
    return 0;
}

// File formats the skin's pictures are written in: PNG (RGBA, deflated with
// zlib) and animated GIF (one 256-colour palette, LZW).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

namespace skinart {

std::vector<std::uint8_t> encodePng(const Image& image);

struct GifAnimation {
    int width = 0, height = 0;
    std::vector<std::uint32_t> palette;            // 0xRRGGBB, at most 256
    std::vector<std::vector<std::uint8_t>> frames;  // palette indices, width * height each
    int delayCentiseconds = 8;
};

std::vector<std::uint8_t> encodeGif(const GifAnimation& animation);

// Index of the palette colour nearest to an opaque pixel.
std::uint8_t nearestColour(const std::vector<std::uint32_t>& palette, std::uint32_t rgb);

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace skinart

// A small reader for the PNG pictures the skin is drawn in: 8-bit RGBA or
// RGB, not interlaced. It spares the window's start the system's image
// codecs (on Wine, their first use costs more than painting the window).
// Anything else, and any damage, gives no picture: the caller then hands the
// file to the system's decoder, which says what it makes of it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pos::tk {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    // Premultiplied 0xAARRGGBB, row by row from the top.
    std::vector<std::uint32_t> pixels;
};

// Larger pictures are left to the system's decoder.
inline constexpr int kMaxDecodedSide = 8192;

[[nodiscard]] std::optional<DecodedPicture> decodeSimplePng(std::span<const std::uint8_t> bytes);

}  // namespace pos::tk

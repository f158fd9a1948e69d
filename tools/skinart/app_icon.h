// The program's icon: a receipt printer with a paper slip, drawn for each
// size the Windows shell and the window frame ask for, and packed into one
// .ico file (32-bit DIB images up to 64 px, PNG at 256 px).
#pragma once

#include <cstdint>
#include <vector>

#include "raster.h"

namespace skinart {

inline constexpr int kIconSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

// The icon drawn for a square of `size` pixels (coordinates in pixels).
Picture appIcon(int size);

// An .ico file holding `images` (square, each one size).
std::vector<std::uint8_t> encodeIco(const std::vector<Image>& images);

}  // namespace skinart

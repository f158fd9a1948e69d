// Anti-aliased corners of rounded rectangles, computed here rather than by
// GDI+ so that they look the same wherever the program runs (Wine's GDI+
// draws paths without smoothing).
#pragma once

#include <vector>

namespace pos::tk::win32 {

// Coverage (0..1) of each pixel of the top-left corner square (`size` x
// `size`, row by row) of a rounded rectangle with corner `radius`: filled
// when `ring` is 0, else only a border `ring` pixels wide. Other corners
// are the same square mirrored. Each pixel is sampled 4 x 4 times.
std::vector<float> roundCornerMask(int size, float radius, float ring);

}  // namespace pos::tk::win32

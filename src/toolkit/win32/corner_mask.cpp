#include "toolkit/win32/corner_mask.h"

#include <algorithm>
#include <cmath>

namespace pos::tk::win32 {
namespace {

// Signed distance (negative inside) from a point to the top-left corner of
// a rectangle whose edges lie on x = 0 and y = 0 and whose corner is
// rounded with `radius`; the rectangle runs on without end to the right and
// down.
float cornerDistance(float x, float y, float radius) {
    const float qx = radius - x, qy = radius - y;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace

std::vector<float> roundCornerMask(int size, float radius, float ring) {
    std::vector<float> mask(static_cast<std::size_t>(std::max(0, size)) * std::max(0, size), 0.0f);
    constexpr int kSamples = 4;
    const float innerRadius = std::max(0.0f, radius - ring);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = px + (sx + 0.5f) / kSamples, y = py + (sy + 0.5f) / kSamples;
                    if (cornerDistance(x, y, radius) > 0) continue;
                    // The ring's inner edge: the same shape moved in by the ring's width.
                    if (ring > 0 && cornerDistance(x - ring, y - ring, innerRadius) <= 0) continue;
                    ++hits;
                }
            mask[static_cast<std::size_t>(py) * size + px] = static_cast<float>(hits) / (kSamples * kSamples);
        }
    return mask;
}

}  // namespace pos::tk::win32

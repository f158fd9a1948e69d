// A small vector rasteriser for the skin's pictures: a picture is a function
// from a point (in 100 % pixels) to a colour, sampled on a grid of sub-pixel
// points and averaged, so every edge is anti-aliased at any scale.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace skinart {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};

inline Rgba rgb(std::uint32_t hex, float alpha = 1.0f) {
    return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha};
}

// `top` painted over `under` (source-over).
inline Rgba over(Rgba under, Rgba top) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

inline Rgba lerp(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Signed distances (negative inside) of the shapes the pictures use.
inline float sdRoundRect(float x, float y, float left, float top, float right, float bottom, float radius) {
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    const float hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

inline float sdCircle(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) - radius;
}

// A line from (ax, ay) to (bx, by) with round ends, `width` wide.
inline float sdSegment(float x, float y, float ax, float ay, float bx, float by, float width) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t) - width / 2;
}

inline bool inside(float d) { return d <= 0; }

// An RGBA picture of whole pixels.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, rows top to bottom
    std::uint32_t pixel(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
};

using Picture = std::function<Rgba(float x, float y)>;

// Renders `picture` (drawn in 100 % units, `width` x `height`) at `scale`
// (1 for the plain file, 2 for the @2x variant) with n x n samples a pixel.
Image render(const Picture& picture, int width, int height, int scale, int samples = 5);

}  // namespace skinart

/*
 * Turns a Picture into an Image by supersampling. Each output pixel is evaluated at samples x
 * samples points mapped back to 100 % units. The points are averaged with alpha weighting and
 * stored as straight-alpha bytes.
 */
#include "raster.h"

namespace skinart {

Image render(const Picture& picture, int width, int height, int scale, int samples) {
    Image image;
    image.width = width * scale;
    image.height = height * scale;
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    const float step = 1.0f / samples;
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px) {
            // Average in premultiplied form so transparent samples carry no colour.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // Sample centres sit at (s + 0.5) / samples within the pixel, and dividing by
                    // scale returns to 100 % units; e.g. scale 2, samples 5, px 3, sx 0 gives x =
                    // 3.1 / 2 = 1.55.
                    const float x = (px + (sx + 0.5f) * step) / scale;
                    const float y = (py + (sy + 0.5f) * step) / scale;
                    const Rgba c = picture(x, y);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            const float n = static_cast<float>(samples * samples);
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(py) * image.width + px) * 4];
            auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            out[3] = byte(a / n);
            // Dividing the premultiplied sums by the summed alpha restores straight colour; a
            // fully transparent pixel gets black instead of dividing by zero.
            out[0] = a > 0 ? byte(r / a) : 0;
            out[1] = a > 0 ? byte(g / a) : 0;
            out[2] = a > 0 ? byte(b / a) : 0;
        }
    return image;
}

}  // namespace skinart

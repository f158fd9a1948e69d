#include "app_icon.h"

#include "encoders.h"

namespace skinart {
namespace {

constexpr std::uint32_t kBrand = 0x2a84d0;
constexpr std::uint32_t kBody = 0x3c4756;
constexpr std::uint32_t kBodyTop = 0x566273;

Rgba fill(Rgba under, float distance, Rgba colour) { return inside(distance) ? over(under, colour) : under; }

void putLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// BITMAPINFOHEADER, BGRA rows bottom-up, then the AND mask (set where the
// pixel is fully transparent) for systems that ignore the alpha channel.
std::vector<std::uint8_t> dibImage(const Image& image) {
    std::vector<std::uint8_t> out;
    const int w = image.width, h = image.height;
    putLe(out, 40, 4);
    putLe(out, static_cast<std::uint32_t>(w), 4);
    putLe(out, static_cast<std::uint32_t>(h * 2), 4);  // colour rows and mask rows
    putLe(out, 1, 2);
    putLe(out, 32, 2);
    putLe(out, 0, 4);  // BI_RGB
    putLe(out, 0, 4);
    for (int i = 0; i < 4; ++i) putLe(out, 0, 4);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    const int maskStride = ((w + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(maskStride), 0);
        for (int x = 0; x < w; ++x)
            if (image.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] == 0) row[x / 8] |= 0x80 >> (x % 8);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

Picture appIcon(int size) {
    const float s = static_cast<float>(size);
    // Small sizes get thicker strokes and fewer details so they stay legible.
    const bool small = size < 32;
    return [s, small](float px, float py) {
        const float x = px / s, y = py / s;  // unit square
        Rgba c{};
        // Paper slip rising out of the printer, with printed lines.
        const float paper = sdRoundRect(x, y, 0.25f, 0.06f, 0.75f, 0.60f, 0.03f);
        c = fill(c, paper - (small ? 0.045f : 0.025f), rgb(0x8a96a6));
        c = fill(c, paper, rgb(0xFFFFFF));
        const int lines = small ? 2 : 3;
        for (int i = 0; i < lines; ++i) {
            const float ly = 0.17f + i * (small ? 0.14f : 0.10f);
            const float right = i == lines - 1 ? 0.55f : 0.66f;
            c = fill(c, sdSegment(x, y, 0.34f, ly, right, ly, small ? 0.07f : 0.045f), rgb(kBrand));
        }
        // Printer body with a lighter top and the paper slot.
        const float body = sdRoundRect(x, y, 0.06f, 0.44f, 0.94f, 0.92f, 0.10f);
        c = fill(c, body, rgb(kBody));
        c = fill(c, std::max(body, y - 0.56f), rgb(kBodyTop));
        c = fill(c, sdSegment(x, y, 0.22f, 0.52f, 0.78f, 0.52f, small ? 0.06f : 0.04f), rgb(0x1d232b));
        // Status light and the brand stripe along the front.
        c = fill(c, sdCircle(x, y, 0.80f, 0.70f, small ? 0.07f : 0.05f), rgb(0x5fd16b));
        c = fill(c, sdRoundRect(x, y, 0.16f, 0.78f, 0.60f, 0.84f, 0.02f), rgb(kBrand));
        return c;
    };
}

std::vector<std::uint8_t> encodeIco(const std::vector<Image>& images) {
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const Image& image : images) bodies.push_back(image.width >= 256 ? encodePng(image) : dibImage(image));
    std::vector<std::uint8_t> out;
    putLe(out, 0, 2);
    putLe(out, 1, 2);  // icon
    putLe(out, static_cast<std::uint32_t>(images.size()), 2);
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const Image& image = images[i];
        out.push_back(static_cast<std::uint8_t>(image.width >= 256 ? 0 : image.width));  // 0 stands for 256
        out.push_back(static_cast<std::uint8_t>(image.height >= 256 ? 0 : image.height));
        out.push_back(0);  // no palette
        out.push_back(0);
        putLe(out, 1, 2);   // planes
        putLe(out, 32, 2);  // bits per pixel
        putLe(out, static_cast<std::uint32_t>(bodies[i].size()), 4);
        putLe(out, offset, 4);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace skinart

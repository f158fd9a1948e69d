// Draws the skin's pictures into a folder laid out like the archive, or the
// program's icon into an .ico file:
//   skinart OUT_DIR
//   skinart --icon OUT.ico
// Each picture is written at 100 % ("name.png") and at 200 % ("name@2x.png");
// the window picks the larger one above 100 % scale.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app_icon.h"
#include "encoders.h"
#include "pictures.h"

namespace {

using namespace skinart;

std::string variant(const std::string& path, int scale) {
    if (scale == 1) return path;
    const auto dot = path.rfind('.');
    return path.substr(0, dot) + "@" + std::to_string(scale) + "x" + path.substr(dot);
}

bool writeLoading(const std::filesystem::path& root, int scale) {
    GifAnimation gif;
    gif.width = gif.height = kLoadingSize * scale;
    // The animation is the brand blue over white: its colours lie on that one line.
    for (int i = 0; i < 256; ++i) {
        const Rgba c = lerp(rgb(0xFFFFFF), rgb(0x2a84d0), i / 255.0f);
        gif.palette.push_back((std::uint32_t(std::lround(c.r * 255)) << 16) |
                              (std::uint32_t(std::lround(c.g * 255)) << 8) | std::uint32_t(std::lround(c.b * 255)));
    }
    for (int f = 0; f < kLoadingFrames; ++f) {
        const Image image = render(loadingFrame(f, kLoadingFrames), kLoadingSize, kLoadingSize, scale);
        std::vector<std::uint8_t> indices;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) indices.push_back(nearestColour(gif.palette, image.pixel(x, y) & 0xFFFFFF));
        gif.frames.push_back(std::move(indices));
    }
    return writeFile((root / variant("other/loading3.gif", scale)).string(), encodeGif(gif));
}

bool writeIcon(const std::string& path) {
    std::vector<Image> images;
    for (int size : kIconSizes) images.push_back(render(appIcon(size), size, size, 1));
    return writeFile(path, encodeIco(images));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icon") {
        if (writeIcon(argv[2])) return 0;
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: skinart OUT_DIR | skinart --icon OUT.ico\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    int failures = 0;
    for (const PictureFile& p : stillPictures())
        for (int scale : {1, 2}) {
            const auto path = root / variant(p.path, scale);
            std::filesystem::create_directories(path.parent_path());
            if (!writeFile(path.string(), encodePng(render(p.picture, p.width, p.height, scale)))) {
                std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
                ++failures;
            }
        }
    std::filesystem::create_directories(root / "other");
    for (int scale : {1, 2})
        if (!writeLoading(root, scale)) {
            std::fprintf(stderr, "cannot write the loading animation\n");
            ++failures;
        }
    return failures == 0 ? 0 : 1;
}

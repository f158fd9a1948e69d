// The skin's pictures, each drawn in 100 % pixels: the banner of the
// settings page, the window shadow, the caption buttons, the check box
// states and the frames of the busy animation.
#pragma once

#include <string>
#include <vector>

#include "raster.h"

namespace skinart {

struct PictureFile {
    std::string path;  // archive path of the 100 % file, e.g. "main/banner.png"
    int width = 0, height = 0;
    Picture picture;
};

std::vector<PictureFile> stillPictures();

// One frame of the busy animation (`frame` of `frames`), opaque over white.
Picture loadingFrame(int frame, int frames);
inline constexpr int kLoadingSize = 40;
inline constexpr int kLoadingFrames = 12;

}  // namespace skinart

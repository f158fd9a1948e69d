// The anti-aliased corners the painter draws round buttons and boxes with.
#include <gtest/gtest.h>

#include "toolkit/win32/corner_mask.h"

namespace pos::tk::win32 {
namespace {

float at(const std::vector<float>& mask, int size, int x, int y) { return mask[static_cast<std::size_t>(y) * size + x]; }

TEST(CornerMaskTest, FilledCornerIsEmptyOutsideTheCurveFullInsideAndSmoothBetween) {
    for (int radius : {4, 10, 15, 20}) {
        const auto mask = roundCornerMask(radius, static_cast<float>(radius), 0);
        EXPECT_EQ(at(mask, radius, 0, 0), 0.0f) << radius;                    // the cut-off corner
        EXPECT_EQ(at(mask, radius, radius - 1, radius - 1), 1.0f) << radius;  // next to the straight parts
        EXPECT_EQ(at(mask, radius, radius - 1, 0), 1.0f) << radius;           // where the top edge begins
        bool partial = false;
        for (int y = 0; y < radius; ++y)
            for (int x = 0; x < radius; ++x) {
                EXPECT_FLOAT_EQ(at(mask, radius, x, y), at(mask, radius, y, x));
                partial |= at(mask, radius, x, y) > 0 && at(mask, radius, x, y) < 1;
                if (x + 1 < radius) EXPECT_LE(at(mask, radius, x, y), at(mask, radius, x + 1, y));
            }
        EXPECT_TRUE(partial) << "edge pixels are blended, not stepped: " << radius;
    }
}

TEST(CornerMaskTest, RingCoversOnlyTheBorderWidthAndMeetsTheStraightEdges) {
    const int radius = 10, ring = 2;
    const auto mask = roundCornerMask(radius, radius, ring);
    // The last row of the square joins the left edge, drawn as whole pixels.
    EXPECT_EQ(at(mask, radius, 0, radius - 1), 1.0f);
    EXPECT_EQ(at(mask, radius, 1, radius - 1), 1.0f);
    EXPECT_EQ(at(mask, radius, ring, radius - 1), 0.0f);
    EXPECT_EQ(at(mask, radius, radius - 1, radius - 1), 0.0f);  // inside the box
    EXPECT_EQ(at(mask, radius, 0, 0), 0.0f);                    // outside the curve
    // A ring wider than the radius still fills its width along the edges.
    const auto wide = roundCornerMask(3, 1, 3);
    EXPECT_EQ(at(wide, 3, 2, 2), 1.0f);
}

}  // namespace
}  // namespace pos::tk::win32

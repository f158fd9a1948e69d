// The painter draws a picture shown at its own size, and the corners of
// rounded rectangles, with GDI's alpha blend on a window's device context,
// and everything through GDI+ when it draws into a picture (the shadow).
// Both ways must give the same pixels, inside the same clip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "support/skin_files.h"
#include "toolkit/win32/win32_painter.h"

namespace pos::tk::win32 {
namespace {

// Every picture is 80 by 60 pixels, so both ways return 4800 pixels that are compared index by
// index.
constexpr int kWidth = 80, kHeight = 60;
using Pixels = std::vector<std::uint32_t>;  // 0xRRGGBB, row by row

// SetUp loads two real skin pictures under short names; each draw helper then builds its own
// ImageCache over the same ResourceManager and FontCache, so neither way starts with an image the
// other has already cached.
class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GDI+ has to be running before throughGdiplus makes its Gdiplus::Bitmap.
        ensureGdiplus();
        archive = pos::test::buildArchive({{"close.png", pos::test::readSkinFile("sysbtn/close_hot.png")},
                                           {"check.png", pos::test::readSkinFile("common/cb_selected.png")}});
        // Every case draws close.png or check.png, so a failed load stops the test here instead of
        // showing up as blank pictures later.
        ASSERT_TRUE(resources.setResourceZip(archive));
    }

    // On a white device context, as a window's paint does.
    Pixels throughDeviceContext(const std::function<void(Win32Painter&)>& draw) {
        BITMAPINFO info{};
        // The negative height makes a top-down section, so row 0 of bits is the top row, the same
        // order the GetPixel loop in throughGdiplus reads; 32 bits with BI_RGB gives one uint32
        // per pixel.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP dib = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, dib);
        // The fill sets all four bytes, which matches the opaque white that throughGdiplus clears
        // its picture to.
        std::fill_n(static_cast<std::uint32_t*>(bits), kWidth * kHeight, 0xFFFFFFFFu);
        {
            ImageCache images(resources);
            Win32Painter painter(dc, images, fonts);
            draw(painter);
        }
        ::GdiFlush();
        Pixels out(static_cast<std::uint32_t*>(bits), static_cast<std::uint32_t*>(bits) + kWidth * kHeight);
        // Only the colour bytes are compared, so the top byte left in the section plays no part.
        for (auto& p : out) p &= 0xFFFFFFu;
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::DeleteObject(dib);
        return out;
    }

    // Into a white GDI+ picture, as the shadow is drawn.
    Pixels throughGdiplus(const std::function<void(Win32Painter&)>& draw) {
        Gdiplus::Bitmap picture(kWidth, kHeight, PixelFormat32bppARGB);
        Gdiplus::Graphics(&picture).Clear(Gdiplus::Color(0xFFFFFFFFu));
        {
            ImageCache images(resources);
            Win32Painter painter(picture, images, fonts);
            draw(painter);
        }
        Pixels out;
        Gdiplus::Color c;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // GetPixel gives ARGB with alpha in the top byte; masking it leaves 0xRRGGBB like
                // the device-context way.
                picture.GetPixel(x, y, &c);
                out.push_back(c.GetValue() & 0xFFFFFFu);
            }
        return out;
    }

    std::vector<std::uint8_t> archive;
    ResourceManager resources;
    FontCache fonts;
};

// The largest difference over the three 8-bit channels: for 0x102030 and 0x122E30, blue gives 0,
// green 0x2E-0x20 = 14 and red 2, so the result is 14.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

TEST_F(PainterTest, BothWaysGiveTheSamePixels) {
    const struct {
        const char* what;
        std::function<void(Win32Painter&)> draw;
    } cases[] = {
        {"picture at its own size", [](Win32Painter& p) { p.drawImage(ImageRef{L"close.png"}, Rect{5, 5, 35, 35}, 0); }},
        {"part of a picture at its own size",
         [](Win32Painter& p) { p.drawImage(ImageRef{L"check.png", Rect{4, 4, 12, 12}}, Rect{40, 10, 48, 18}, 0); }},
        {"picture cut by a clip",
         [](Win32Painter& p) {
             p.pushClip(Rect{0, 0, 20, 60});
             p.drawImage(ImageRef{L"close.png"}, Rect{5, 5, 35, 35}, 0);
             p.popClip();
         }},
        {"filled rounded rectangle", [](Win32Painter& p) { p.fillRoundRect(Rect{2, 2, 78, 40}, 10, 0xFF3B9FE1u); }},
        {"rounded border cut by a clip",
         [](Win32Painter& p) {
             p.pushClip(Rect{0, 0, 50, 30});
             p.drawBorder(Rect{2, 2, 78, 58}, 2, 0xFF050581u, 10);
             p.popClip();
         }},
    };
    for (const auto& c : cases) {
        // Each case is drawn once each way, from a fresh white picture.
        const Pixels fast = throughDeviceContext(c.draw), plain = throughGdiplus(c.draw);
        int worst = 0, changed = 0;
        for (std::size_t i = 0; i < fast.size(); ++i) {
            worst = std::max(worst, channelDistance(fast[i], plain[i]));
            // Only the GDI+ result is counted, so a case where both ways draw nothing fails on the
            // check below rather than passing as equal.
            if (plain[i] != 0xFFFFFFu) ++changed;
        }
        EXPECT_GT(changed, 0) << c.what << ": nothing was drawn";
        // A difference of at most 2 per channel is accepted anywhere in the picture.
        EXPECT_LE(worst, 2) << c.what;
    }
}

// The picture spans columns 5 to 34 and the clip ends at 20, so without the clip columns 20 to 34
// would change.
TEST_F(PainterTest, AClipKeepsThePictureOutOfTheRestOfTheWindow) {
    const Pixels fast = throughDeviceContext([](Win32Painter& p) {
        p.pushClip(Rect{0, 0, 20, 60});
        p.drawImage(ImageRef{L"close.png"}, Rect{5, 5, 35, 35}, 0);
        p.popClip();
    });
    for (int y = 0; y < kHeight; ++y)
        for (int x = 20; x < kWidth; ++x) ASSERT_EQ(fast[static_cast<std::size_t>(y) * kWidth + x], 0xFFFFFFu) << x << "," << y;
}

}  // namespace
}  // namespace pos::tk::win32

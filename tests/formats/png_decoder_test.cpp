// The skin's PNG reader: every filter a writer may choose, both colour types
// the skin uses, premultiplied output, and refusal (never a guess, never a
// read past the end) for anything else or anything damaged.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "support/skin_files.h"
#include "formats/picture/png_decoder.h"

namespace pos::tk::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes v most significant byte first, the order PNG uses for every length, CRC and dimension.
void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A chunk is length, type, data, CRC; the CRC covers type and data but not the length, so those
// two are joined in typed before it is computed.
void chunk(Bytes& png, const char* type, const Bytes& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    put32(png, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// The defaults describe a 2x2 picture, 8 bits per sample, colour type 6 (RGBA), not interlaced.
struct PngSpec {
    std::uint32_t width = 2, height = 2;
    std::uint8_t depth = 8, colour = 6, interlace = 0;
    Bytes rows;  // filter byte + pixel bytes per row, as stored before deflating
};

Bytes ihdr(const PngSpec& s) {
    Bytes d;
    put32(d, s.width);
    put32(d, s.height);
    // The two zeros are the compression and filter method fields, for which PNG defines only 0.
    d.insert(d.end(), {s.depth, s.colour, 0, 0, s.interlace});
    return d;
}

Bytes deflated(const Bytes& raw) {
    // compressBound gives the largest output compress can produce; the buffer is trimmed to the
    // size it reports afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    out.resize(size);
    return out;
}

Bytes png(const PngSpec& s) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(out, "IHDR", ihdr(s));
    // Keyword "a", the null separator, text "b"; a lower-case first letter marks the chunk as one
    // a reader may skip.
    chunk(out, "tEXt", Bytes{'a', 0, 'b'});  // ancillary: passed over
    chunk(out, "IDAT", deflated(s.rows));
    chunk(out, "IEND", {});
    return out;
}

// Two RGBA rows of two pixels: opaque red, half-transparent white; opaque
// blue, fully transparent green.
constexpr std::uint8_t kPixels[2][8] = {{255, 0, 0, 255, 255, 255, 255, 128}, {0, 0, 255, 255, 0, 255, 0, 0}};
// Premultiplied ARGB: white at alpha 128 becomes 255*128/255 = 128 per channel, 0x80808080, and
// the fully transparent green becomes all zero.
const std::vector<std::uint32_t> kExpected = {0xFFFF0000u, 0x80808080u, 0xFF0000FFu, 0x00000000u};

// The rows as a writer stores them with `filter` (the forward filters).
Bytes filtered(std::uint8_t filter) {
    Bytes rows;
    for (int y = 0; y < 2; ++y) {
        rows.push_back(filter);
        for (int i = 0; i < 8; ++i) {
            // Pixels are 4 bytes, so the left neighbour of a byte is 4 back; off the left edge and
            // above the first row the neighbour counts as 0.
            const int left = i >= 4 ? kPixels[y][i - 4] : 0, up = y ? kPixels[y - 1][i] : 0;
            const int corner = y && i >= 4 ? kPixels[y - 1][i - 4] : 0;
            int predicted = 0;
            if (filter == 1) predicted = left;
            if (filter == 2) predicted = up;
            // Integer division floors, as the average filter does.
            if (filter == 3) predicted = (left + up) / 2;
            if (filter == 4) {
                const int p = left + up - corner, pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - corner);
                // Paeth takes the neighbour nearest to left + up - corner, ties going to left,
                // then up.
                predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
            }
            // The cast keeps the difference modulo 256, e.g. filter 1 on the second red byte gives
            // 255 - 255 = 0.
            rows.push_back(static_cast<std::uint8_t>(kPixels[y][i] - predicted));
        }
    }
    return rows;
}

TEST(PngDecoderTest, EveryFilterGivesThePremultipliedPixels) {
    for (std::uint8_t filter = 0; filter <= 4; ++filter) {
        const auto picture = decodeSimplePng(png(PngSpec{.rows = filtered(filter)}));
        ASSERT_TRUE(picture) << "filter " << int(filter);
        EXPECT_EQ(picture->width, 2);
        EXPECT_EQ(picture->height, 2);
        EXPECT_EQ(picture->pixels, kExpected) << "filter " << int(filter);
    }
}

TEST(PngDecoderTest, RgbPicturesAreOpaque) {
    // Sub filter: the second pixel is 10+1, 20+1, 30+1, giving 0x0B151F with opaque alpha.
    const Bytes rows{1, 10, 20, 30, 1, 1, 1};  // "sub": each byte adds the one a pixel before
    const auto picture = decodeSimplePng(png(PngSpec{.width = 2, .height = 1, .colour = 2, .rows = rows}));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels, (std::vector<std::uint32_t>{0xFF0A141Eu, 0xFF0B151Fu}));
}

TEST(PngDecoderTest, RefusesWhatItDoesNotReadAndEveryDamage) {
    const Bytes good = png(PngSpec{.rows = filtered(0)});
    ASSERT_TRUE(decodeSimplePng(good));
    Bytes badCrc = good;
    // One flipped bit at offset 30, within the IHDR chunk, makes its bytes and its stored CRC
    // disagree.
    badCrc[30] ^= 1;  // inside the header's data
    Bytes extraRow = filtered(0);
    // A filter byte and 8 pixel bytes: a whole third row where the header says two.
    extraRow.insert(extraRow.end(), {0, 1, 2, 3, 4, 5, 6, 7, 8});
    Bytes noEnd = good;
    // 12 bytes is exactly the empty IEND chunk: length, type and CRC.
    noEnd.resize(noEnd.size() - 12);
    Bytes palette{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Colour type 3 needs a palette the reader does not take, so the header alone must be refused.
    chunk(palette, "IHDR", ihdr(PngSpec{.colour = 3, .rows = {}}));
    Bytes headerLate{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(headerLate, "tEXt", Bytes{'a', 0});
    chunk(headerLate, "IHDR", ihdr(PngSpec{}));
    Bytes unknownCritical = good;
    unknownCritical.resize(unknownCritical.size() - 12);
    // An upper-case first letter marks the chunk as critical, so the reader may not pass over it.
    chunk(unknownCritical, "ABCD", {});
    chunk(unknownCritical, "IEND", {});
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"signature only", Bytes(good.begin(), good.begin() + 8)},
        {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0}},
        {"damaged header (CRC)", badCrc},
        {"cut in the middle", Bytes(good.begin(), good.begin() + 40)},
        {"no end chunk", noEnd},
        {"header not first", headerLate},
        {"palette colour", palette},
        {"16-bit samples", png(PngSpec{.depth = 16, .rows = filtered(0)})},
        {"interlaced", png(PngSpec{.interlace = 1, .rows = filtered(0)})},
        {"unknown filter", png(PngSpec{.rows = filtered(5)})},
        {"too little data", png(PngSpec{.height = 3, .rows = filtered(0)})},
        {"too much data", png(PngSpec{.rows = extraRow})},
        {"zero width", png(PngSpec{.width = 0, .rows = filtered(0)})},
        {"side over the limit", png(PngSpec{.width = kMaxDecodedSide + 1, .rows = filtered(0)})},
        {"unknown critical chunk", unknownCritical},
    };
    for (const auto& c : cases) EXPECT_FALSE(decodeSimplePng(c.bytes)) << c.what;
}

TEST(PngDecoderTest, ReadsEveryPictureOfTheSkin) {
    int read = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(POS_SKIN_DIR)) {
        if (entry.path().extension() != ".png") continue;
        const std::string text = pos::test::readTextFile(entry.path().string());
        const Bytes bytes(text.begin(), text.end());
        const auto picture = decodeSimplePng(bytes);
        ASSERT_TRUE(picture) << entry.path();
        // Bytes 16 to 19 are the IHDR width, big-endian, since IHDR follows the 8-byte signature
        // and its length and type.
        EXPECT_EQ(picture->width, static_cast<int>((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19]));
        for (std::uint32_t p : picture->pixels)
            for (int shift = 0; shift < 24; shift += 8) ASSERT_LE((p >> shift) & 0xFF, p >> 24) << entry.path();
        ++read;
    }
    // Keeps the test from passing on a skin directory with no pictures in it.
    EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace pos::tk::test

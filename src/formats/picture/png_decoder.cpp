/*
 * Decodes a narrow subset of PNG into premultiplied 32-bit pixels. The chunk loop checks each
 * chunk's bounds and CRC, takes the header from an IHDR that must come first, concatenates the
 * IDAT data and stops at IEND. The joined data is inflated into a buffer sized exactly for the
 * rows the header implies, each row is unfiltered in place against the row above, and the result
 * is packed as 0xAARRGGBB with colour scaled by alpha. Any failed check returns nothing rather
 * than a partial picture.
 */
#include "formats/picture/png_decoder.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "formats/archive/crc32.h"

namespace pos::tk {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Reads PNG's big-endian 32-bit fields; the caller must make sure four bytes are there.
std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool sameType(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Exactly `out.size()` bytes from the zlib stream, and the stream ends there.
bool inflateExactly(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    // Requiring both the stream's end and a full buffer rejects data that is too short, and also
    // data that has bytes beyond the rows the header implies.
    const bool whole = result == Z_STREAM_END && z.avail_out == 0;
    inflateEnd(&z);
    return whole;
}

// Picks whichever of left, up and corner lies closest to left + up − corner, with ties going to
// left and then to up: a=10, b=20, c=15 gives p=15 and distances 5, 5 and 0, so c wins.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Undoes each row's filter in place; rows are `1 + stride` bytes, the first
// naming the filter.
bool unfilter(std::vector<std::uint8_t>& data, int height, std::size_t stride, int bytesPerPixel) {
    // Null on the first row, where up and corner read as 0.
    std::uint8_t* previous = nullptr;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = data.data() + static_cast<std::size_t>(y) * (stride + 1);
        const std::uint8_t filter = row[0];
        std::uint8_t* px = row + 1;
        for (std::size_t i = 0; i < stride; ++i) {
            // Left is the same channel one pixel back, and it is already decoded because the row
            // is walked left to right; the first pixel has no left neighbour and reads 0.
            const int left = i >= static_cast<std::size_t>(bytesPerPixel) ? px[i - bytesPerPixel] : 0;
            const int up = previous ? previous[i] : 0;
            const int corner = previous && i >= static_cast<std::size_t>(bytesPerPixel) ? previous[i - bytesPerPixel] : 0;
            switch (filter) {
                case 0: break;
                case 1: px[i] = static_cast<std::uint8_t>(px[i] + left); break;
                case 2: px[i] = static_cast<std::uint8_t>(px[i] + up); break;
                // The sum is taken in int so it cannot wrap: left 200 and up 100 average to 150.
                case 3: px[i] = static_cast<std::uint8_t>(px[i] + (left + up) / 2); break;
                case 4: px[i] = static_cast<std::uint8_t>(px[i] + paeth(left, up, corner)); break;
                // Filter types above 4 make the whole picture invalid.
                default: return false;
            }
        }
        // Points at this row's decoded bytes, which the next row reads for up and corner.
        previous = px;
    }
    return true;
}

}  // namespace

std::optional<DecodedPicture> decodeSimplePng(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    int width = 0, height = 0, bytesPerPixel = 0;
    std::vector<std::uint8_t> compressed;
    bool ended = false;
    std::size_t at = sizeof kSignature;
    while (!ended) {
        // Each chunk needs 12 bytes beyond its data, for length, type and CRC; at never passes
        // bytes.size(), so this subtraction cannot wrap.
        if (bytes.size() - at < 12) return std::nullopt;
        const std::uint32_t length = bigEndian(bytes.data() + at);
        const std::uint8_t* type = bytes.data() + at + 4;
        // Compares the length against the room left instead of adding it to at, so a huge length
        // cannot overflow.
        if (length > bytes.size() - at - 12) return std::nullopt;
        const std::uint8_t* data = type + 4;
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION  // lets a fuzzer reach past the checksums
        // The CRC covers the type and the data, not the length field.
        if (crc32Update(0, type, length + 4) != bigEndian(data + length)) return std::nullopt;
#endif
        const bool first = at == sizeof kSignature;
        if (sameType(type, "IHDR")) {
            if (!first || length != 13) return std::nullopt;
            const std::uint32_t w = bigEndian(data), h = bigEndian(data + 4);
            const std::uint8_t depth = data[8], colour = data[9];
            if (w == 0 || h == 0 || w > kMaxDecodedSide || h > kMaxDecodedSide) return std::nullopt;
            // Accepts only 8-bit truecolour with alpha (6) or without it (2), with compression,
            // filter and interlace methods all 0.
            if (depth != 8 || (colour != 6 && colour != 2) || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return std::nullopt;
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            bytesPerPixel = colour == 6 ? 4 : 3;
        } else if (first) {
            return std::nullopt;
        } else if (sameType(type, "IDAT")) {
            compressed.insert(compressed.end(), data, data + length);
        } else if (sameType(type, "IEND")) {
            ended = true;
        } else if (!(type[0] & 0x20)) {
            // A critical chunk this reader does not know (a palette is only
            // a hint for truecolour pictures).
            if (!sameType(type, "PLTE")) return std::nullopt;
        }
        at += std::size_t{length} + 12;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * bytesPerPixel;
    // Each row carries one filter byte ahead of its pixels: width 2 in RGBA gives stride 8 and
    // rows of 9 bytes.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(height) * (stride + 1));
    // No IDAT at all is refused rather than inflating nothing.
    if (compressed.empty() || !inflateExactly(compressed, raw) || !unfilter(raw, height, stride, bytesPerPixel))
        return std::nullopt;

    DecodedPicture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        // The + 1 skips the row's filter byte.
        const std::uint8_t* px = raw.data() + static_cast<std::size_t>(y) * (stride + 1) + 1;
        std::uint32_t* out = picture.pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x, px += bytesPerPixel) {
            // RGB pictures are treated as fully opaque.
            const std::uint32_t a = bytesPerPixel == 4 ? px[3] : 255;
            // Premultiplies with rounding: colour 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100, and alpha 255 leaves colours unchanged.
            auto scaled = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            out[x] = (a << 24) | (scaled(px[0]) << 16) | (scaled(px[1]) << 8) | scaled(px[2]);
        }
    }
    return picture;
}

}  // namespace pos::tk

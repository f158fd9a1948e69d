/*
 * Turns images into file bytes. encodePng writes RGBA rows as an unfiltered, zlib-deflated PNG.
 * encodeGif writes a looping animation whose palette-index frames go through the LZW coder and are
 * cut into data sub-blocks. PNG numbers are big-endian through put32 and GIF numbers little-endian
 * through put16le; nearestColour maps pixels onto a GIF palette, and writeFile puts the finished
 * bytes on disk.
 */
#include "encoders.h"

#include <zlib.h>

#include <cstdio>
#include <unordered_map>

namespace skinart {
namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The CRC covers the four type bytes and the data but not the length, so it is taken from where
// the type starts.
void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<std::uint32_t>(crc));
}

void put16le(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// Variable-width LZW codes of one GIF frame, packed least significant bit first.
std::vector<std::uint8_t> lzw(const std::vector<std::uint8_t>& indices) {
    // Codes 0 to 255 are single indices, 256 clears the table and 257 ends the data, so new
    // strings get codes from 258 and codes start 9 bits wide.
    constexpr int kMinBits = 8, kClear = 256, kEnd = 257;
    std::vector<std::uint8_t> bytes;
    std::uint32_t buffer = 0;
    int bufferBits = 0, width = kMinBits + 1, next = kEnd + 1;
    // Codes are packed least significant bit first, and whole bytes leave as soon as they fill:
    // the opening clear code 256 at 9 bits writes byte 0x00 and leaves one bit, value 1, in the
    // buffer.
    auto emit = [&](int code) {
        buffer |= static_cast<std::uint32_t>(code) << bufferBits;
        bufferBits += width;
        while (bufferBits >= 8) {
            bytes.push_back(static_cast<std::uint8_t>(buffer & 0xFF));
            buffer >>= 8;
            bufferBits -= 8;
        }
    };
    std::unordered_map<std::uint32_t, int> table;
    emit(kClear);
    int prefix = -1;
    for (std::uint8_t c : indices) {
        if (prefix < 0) {
            prefix = c;
            continue;
        }
        const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | c;
        if (const auto it = table.find(key); it != table.end()) {
            prefix = it->second;
            continue;
        }
        // When the extended string is unknown, the longest known string goes out and its extension
        // gets the next free code while fewer than 4096 exist. The width grows once next passes 1
        // << width, so adding code 512 at 9 bits makes next 513 and the width 10.
        emit(prefix);
        if (next < 4096) {
            table[key] = next++;
            if (next > (1 << width) && width < 12) ++width;
        } else {
            // When all 4096 codes are taken, a clear code resets the table and the width to 9 bits
            // instead.
            emit(kClear);
            table.clear();
            next = kEnd + 1;
            width = kMinBits + 1;
        }
        prefix = c;
    }
    // Empty input emits only the clear and end codes; bits left in the buffer fill one last,
    // partly used byte.
    if (prefix >= 0) emit(prefix);
    emit(kEnd);
    if (bufferBits > 0) bytes.push_back(static_cast<std::uint8_t>(buffer & 0xFF));
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Image& image) {
    std::vector<std::uint8_t> raw;
    // Each row is one filter-type byte followed by width * 4 bytes, so a 16 x 16 image gives 16 *
    // 65 = 1040 raw bytes.
    raw.reserve(static_cast<std::size_t>(image.height) * (image.width * 4 + 1));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no row filter
        const auto* row = &image.rgba[static_cast<std::size_t>(y) * image.width * 4];
        raw.insert(raw.end(), row, row + image.width * 4);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(image.width));
    put32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter choice, not interlaced
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> encodeGif(const GifAnimation& a) {
    std::vector<std::uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    put16le(out, a.width);
    put16le(out, a.height);
    out.insert(out.end(), {0xF7, 0, 0});  // global table of 256 colours
    // Palette entries beyond the given palette are written as black, so the global table always
    // holds 256 entries.
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t c = i < static_cast<int>(a.palette.size()) ? a.palette[i] : 0;
        out.insert(out.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                               static_cast<std::uint8_t>(c)});
    }
    // Loop for ever.
    const char loop[] = "\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00";
    out.insert(out.end(), loop, loop + 19);
    for (const auto& frame : a.frames) {
        out.insert(out.end(), {0x21, 0xF9, 4, 0x04});  // each frame replaces the last in full
        put16le(out, a.delayCentiseconds);
        out.insert(out.end(), {0, 0});
        // Image descriptor: placed at 0,0 at the full canvas size with no local colour table,
        // followed by an LZW minimum code size of 8 that matches lzw's kMinBits.
        out.push_back(0x2C);
        put16le(out, 0);
        put16le(out, 0);
        put16le(out, a.width);
        put16le(out, a.height);
        out.push_back(0);
        out.push_back(8);
        const std::vector<std::uint8_t> codes = lzw(frame);
        // Compressed data goes in sub-blocks of at most 255 bytes, each led by its length, and a
        // zero byte ends the frame: 600 bytes become blocks of 255, 255 and 90.
        for (std::size_t i = 0; i < codes.size(); i += 255) {
            const std::size_t n = std::min<std::size_t>(255, codes.size() - i);
            out.push_back(static_cast<std::uint8_t>(n));
            out.insert(out.end(), codes.begin() + static_cast<long>(i), codes.begin() + static_cast<long>(i + n));
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

std::uint8_t nearestColour(const std::vector<std::uint32_t>& palette, std::uint32_t rgb) {
    // Uses squared RGB distance; a strict < keeps the lowest index on a tie, and an empty palette
    // returns 0.
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const long dr = long((palette[i] >> 16) & 0xFF) - long((rgb >> 16) & 0xFF);
        const long dg = long((palette[i] >> 8) & 0xFF) - long((rgb >> 8) & 0xFF);
        const long db = long(palette[i] & 0xFF) - long(rgb & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return static_cast<std::uint8_t>(best);
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // The file is closed even after a short write, and either failure returns false.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace skinart

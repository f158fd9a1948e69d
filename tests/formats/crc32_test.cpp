#include "formats/archive/crc32.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <zlib.h>

namespace pos::tk {
namespace {

// The folding path covers lengths from 64 bytes on, in 16-byte steps with a
// table-driven tail; every split point and misalignment must agree with zlib.
TEST(ZipCrc32, AgreesWithZlibForEveryLengthAndAlignment) {
    std::vector<std::uint8_t> bytes(1 << 20);
    std::mt19937 rng(7);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    for (std::size_t offset = 0; offset < 16; ++offset) {
        for (std::size_t size = 0; size < 400; ++size) {
            const std::uint32_t seed = size % 3 == 0 ? 0 : 0x9E3779B9u * static_cast<std::uint32_t>(size);
            ASSERT_EQ(crc32Update(seed, bytes.data() + offset, size),
                      crc32(seed, bytes.data() + offset, static_cast<uInt>(size)))
                << "offset " << offset << " size " << size;
        }
    }
    EXPECT_EQ(crc32Update(0, bytes.data(), bytes.size()), crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    // Chained over pieces equals one pass.
    std::uint32_t chained = 0;
    for (std::size_t at = 0; at < bytes.size(); at += 100'003)
        chained = crc32Update(chained, bytes.data() + at, std::min<std::size_t>(100'003, bytes.size() - at));
    EXPECT_EQ(chained, crc32Update(0, bytes.data(), bytes.size()));
    // The check value of the CRC-32 definition.
    const std::string_view check = "123456789";
    EXPECT_EQ(crc32Update(0, reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0xCBF43926u);
}

}  // namespace
}  // namespace pos::tk

#include "formats/archive/crc32.h"

#include <zlib.h>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define POS_CRC32_CLMUL 1
#include <immintrin.h>
#endif

namespace pos::tk {
namespace {

std::uint32_t zlibCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t size) noexcept {
    uLong value = crc;
    // zlib takes an unsigned int length; feed it in pieces that fit.
    constexpr std::size_t kPiece = 1u << 30;
    while (size > 0) {
        const std::size_t n = size < kPiece ? size : kPiece;
        value = crc32(value, data, static_cast<uInt>(n));
        data += n;
        size -= n;
    }
    return static_cast<std::uint32_t>(value);
}

#ifdef POS_CRC32_CLMUL

// Folding constants for the bit-reflected CRC-32 polynomial 0x04C11DB7:
// x^(4*128+32) mod P and x^(4*128-32) mod P for folding four lanes at once,
// x^(128+32) and x^(128-32) for one lane, x^64 for the 64-bit step, then P
// and its Barrett quotient for the final reduction to 32 bits.
alignas(16) constexpr std::uint64_t kFold4[2] = {0x0154442bd4, 0x01c6e41596};
alignas(16) constexpr std::uint64_t kFold1[2] = {0x01751997d0, 0x00ccaa009e};
alignas(16) constexpr std::uint64_t kFold64[2] = {0x0163cd6124, 0x0000000000};
alignas(16) constexpr std::uint64_t kBarrett[2] = {0x01db710641, 0x01f7011641};

#define POS_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

POS_CLMUL_TARGET inline __m128i load(const std::uint8_t* q) noexcept {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

// acc * x^128 mod P (by the two constants in k) plus next.
POS_CLMUL_TARGET inline __m128i fold(__m128i acc, __m128i next, __m128i k) noexcept {
    const __m128i lo = _mm_clmulepi64_si128(acc, k, 0x00);
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(acc, k, 0x11), next), lo);
}

// Raw CRC register (not inverted) over size bytes; size >= 64 and a multiple
// of 16.
POS_CLMUL_TARGET std::uint32_t clmulFold(std::uint32_t crc, const std::uint8_t* p, std::size_t size) noexcept {
    __m128i x1 = load(p);
    __m128i x2 = load(p + 16);
    __m128i x3 = load(p + 32);
    __m128i x4 = load(p + 48);
    x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(kFold4));
    p += 64;
    size -= 64;

    while (size >= 64) {
        x1 = fold(x1, load(p), k);
        x2 = fold(x2, load(p + 16), k);
        x3 = fold(x3, load(p + 32), k);
        x4 = fold(x4, load(p + 48), k);
        p += 64;
        size -= 64;
    }

    // Four lanes into one.
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(kFold1));
    x1 = fold(x1, x2, k);
    x1 = fold(x1, x3, k);
    x1 = fold(x1, x4, k);
    while (size >= 16) {
        x1 = fold(x1, load(p), k);
        p += 16;
        size -= 16;
    }

    // 128 bits to 64.
    const __m128i mask32 = _mm_setr_epi32(~0, 0, ~0, 0);
    x2 = _mm_clmulepi64_si128(x1, k, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kFold64));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_and_si128(x1, mask32);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, k, 0x00), x2);

    // Barrett reduction to 32 bits.
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(kBarrett));
    x2 = _mm_and_si128(x1, mask32);
    x2 = _mm_clmulepi64_si128(x2, k, 0x10);
    x2 = _mm_and_si128(x2, mask32);
    x2 = _mm_clmulepi64_si128(x2, k, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

bool haveClmul() noexcept {
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    }();
    return have;
}

#endif

}  // namespace

std::uint32_t crc32Update(std::uint32_t crc, const std::uint8_t* data, std::size_t size) noexcept {
#ifdef POS_CRC32_CLMUL
    constexpr std::size_t kMinimum = 64;
    if (size >= kMinimum && haveClmul()) {
        const std::size_t folded = size & ~static_cast<std::size_t>(15);
        crc = ~clmulFold(~crc, data, folded);
        data += folded;
        size -= folded;
    }
#endif
    return size == 0 ? crc : zlibCrc(crc, data, size);
}

}  // namespace pos::tk

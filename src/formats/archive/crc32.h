// CRC-32 of zip members (the same function as zlib's crc32). On x86 CPUs with
// carry-less multiplication it folds 64 bytes per step, several times faster
// than the table method; elsewhere, and for short inputs, it is zlib's.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pos::tk {

// Continues a CRC-32 (start with 0) over size bytes.
[[nodiscard]] std::uint32_t crc32Update(std::uint32_t crc, const std::uint8_t* data, std::size_t size) noexcept;

}  // namespace pos::tk

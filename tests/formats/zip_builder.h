// Writes small zip archives in memory for tests, benchmarks and fuzz seeds:
// stored or deflated members, optionally with a data descriptor, an archive
// comment, and fields overridden to produce broken archives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::tk::test {

std::vector<std::uint8_t> bytesOf(std::string_view text);

// Raw deflate (no zlib header), as zip members hold it.
std::vector<std::uint8_t> rawDeflate(const std::vector<std::uint8_t>& data, int level = 6);

struct ZipMember {
    std::string name;
    std::vector<std::uint8_t> data;
    std::uint16_t method = 8;          // 0 stored, 8 deflated; others are written stored
    bool dataDescriptor = false;       // sizes and CRC after the data, zero in the local header
    std::uint16_t extraFlags = 0;      // or'ed into the general purpose flags (1 = encrypted)
    // Values written to the central directory instead of the true ones.
    std::optional<std::uint32_t> directoryCrc = std::nullopt;
    std::optional<std::uint32_t> directoryCompressedSize = std::nullopt;
    std::optional<std::uint32_t> directoryUncompressedSize = std::nullopt;
    std::optional<std::uint32_t> directoryLocalOffset = std::nullopt;
};

struct BuiltZip {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> localHeaderOffsets;  // per member
    std::vector<std::size_t> dataOffsets;         // per member, first byte of its data
    std::vector<std::size_t> dataSizes;           // per member, bytes of data as written
    std::size_t directoryOffset = 0;
    std::size_t endRecordOffset = 0;
};

class ZipBuilder {
public:
    ZipBuilder& add(std::string name, std::string_view text, std::uint16_t method = 8);
    ZipBuilder& add(ZipMember member);
    ZipBuilder& comment(std::string text);
    [[nodiscard]] BuiltZip build() const;

private:
    std::vector<ZipMember> members_;
    std::string comment_;
};

}  // namespace pos::tk::test

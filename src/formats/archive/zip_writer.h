// Writes a zip archive in memory, the counterpart of ZipArchive: members are
// deflated (or stored when deflate does not make them smaller), each with its
// CRC-32, sizes and a modification time, followed by the central directory.
// Names use "/" separators and are marked UTF-8. No ZIP64: an archive or a
// member that would pass 4 GB, or more than 65535 members, is refused.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pos::tk {

// A member's time as zip stores it (MS-DOS date and time, local time).
struct ZipTime {
    int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class ZipWriter {
public:
    explicit ZipWriter(ZipTime time = {}) : time_(time) {}

    // Adds a member; false (and nothing added) when it is too large, the
    // name is empty or too long, or zlib cannot get its memory.
    [[nodiscard]] bool add(std::string_view name, std::span<const std::uint8_t> data);
    [[nodiscard]] bool add(std::string_view name, std::string_view text);

    // The members so far with the central directory after them.
    [[nodiscard]] std::vector<std::uint8_t> finish() const;

private:
    struct Member {
        std::string name;
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::uint32_t compressedSize = 0;
        std::uint32_t size = 0;
        std::uint32_t offset = 0;
    };
    ZipTime time_;
    std::vector<std::uint8_t> body_;  // local headers and data
    std::vector<Member> members_;
};

}  // namespace pos::tk

// The resource archive: a zip file held in memory. Reads the central
// directory once, then finds entries by path ("/" and "\" are the same
// separator, ASCII letters match regardless of case) and extracts stored or
// deflated members with zlib, checking the unpacked size and the CRC-32.
// Every offset and size read from the file is bounds-checked, so a truncated
// or corrupted archive is a clean failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pos::tk {

struct ZipEntry {
    std::string name;              // as stored, with "/" separators
    std::uint16_t method = 0;      // 0 stored, 8 deflated
    std::uint16_t flags = 0;       // general purpose bits (bit 0: encrypted)
    std::uint32_t crc32 = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint32_t localHeaderOffset = 0;
    [[nodiscard]] bool isDirectory() const noexcept { return !name.empty() && name.back() == '/'; }
};

enum class ZipError {
    None,
    NotFound,          // no entry of that path
    Truncated,         // the member's data runs past the archive
    BadLocalHeader,
    UnsupportedMethod,
    Encrypted,
    SizeMismatch,      // inflated size differs from the directory's
    CrcMismatch,
    Corrupt,           // inflate reported a data error
    TooLarge,          // the member would not fit in memory limits
};

class ZipArchive {
public:
    // Parses the archive. The archive keeps `owner` alive and reads `bytes`
    // from it; pass null when the bytes live for the whole process (a module
    // resource). Returns nothing for an empty, truncated or malformed file,
    // and for split or ZIP64 archives; a well-formed archive without entries
    // opens with none.
    [[nodiscard]] static std::optional<ZipArchive> open(std::span<const std::uint8_t> bytes,
                                                        std::shared_ptr<const void> owner = nullptr);
    // Takes ownership of the bytes.
    [[nodiscard]] static std::optional<ZipArchive> open(std::vector<std::uint8_t> bytes);

    [[nodiscard]] const std::vector<ZipEntry>& entries() const noexcept { return entries_; }
    [[nodiscard]] const ZipEntry* find(std::string_view path) const noexcept;
    [[nodiscard]] const ZipEntry* find(std::wstring_view path) const noexcept;

    // Unpacks a member into out (replacing its content). On failure out is empty.
    // Safe to call from several threads at once.
    [[nodiscard]] ZipError extract(const ZipEntry& entry, std::vector<std::uint8_t>& out) const;
    // find + extract.
    [[nodiscard]] ZipError extract(std::string_view path, std::vector<std::uint8_t>& out) const;

private:
    ZipArchive() = default;
    std::span<const std::uint8_t> bytes_;
    std::shared_ptr<const void> owner_;
    std::vector<ZipEntry> entries_;
    std::vector<std::uint32_t> sortedByKey_;  // indexes of entries_ ordered by lookup key

    [[nodiscard]] bool readDirectory();
};

}  // namespace pos::tk

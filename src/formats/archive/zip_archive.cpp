#include "formats/archive/zip_archive.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include <zlib.h>

#include "base/text.h"
#include "formats/archive/crc32.h"

namespace pos::tk {
namespace {

constexpr std::uint32_t kLocalHeaderSig = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSig = 0x02014b50;
constexpr std::uint32_t kEndOfDirectorySig = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSig = 0x07064b50;

constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kMaxCommentSize = 0xFFFF;

constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;

// No member of the resource archive comes near this; a directory that
// claims more is lying or the member is not meant for us.
constexpr std::uint64_t kMaxMemberSize = 1ull << 30;
// Deflate cannot expand by more than about 1032:1, so a larger claim in the
// directory is wrong and must not drive an allocation.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr std::uint64_t kDeflateRatioSlack = 1024;

// Output is produced in windows of this size so the CRC of each window is
// computed while the bytes are still in cache.
constexpr std::size_t kChunkSize = 128 * 1024;

std::uint16_t read16(const std::uint8_t* p) noexcept {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t read32(const std::uint8_t* p) noexcept {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The lookup key of one character: ASCII letters lower-cased, "\" as "/".
unsigned char keyChar(char c) noexcept {
    const auto u = static_cast<unsigned char>(c);
    if (u == '\\') return '/';
    if (u >= 'A' && u <= 'Z') return static_cast<unsigned char>(u - 'A' + 'a');
    return u;
}

int compareKeys(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = keyChar(a[i]);
        const unsigned char cb = keyChar(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Finds the end-of-central-directory record, scanning back over an archive
// comment of up to 65535 bytes. A record whose comment ends exactly at the
// end of the bytes is preferred, so a comment that happens to hold the
// record's signature does not mislead; failing that, the last record whose
// comment fits is taken. Returns its offset or npos.
std::size_t findEndOfDirectory(std::span<const std::uint8_t> bytes) noexcept {
    if (bytes.size() < kEndOfDirectorySize) return std::string_view::npos;
    const std::size_t last = bytes.size() - kEndOfDirectorySize;
    const std::size_t first = last > kMaxCommentSize ? last - kMaxCommentSize : 0;
    std::size_t loose = std::string_view::npos;
    for (std::size_t pos = last + 1; pos-- > first;) {
        const std::uint8_t* p = bytes.data() + pos;
        if (p[0] != 0x50 || read32(p) != kEndOfDirectorySig) continue;
        const std::size_t end = pos + kEndOfDirectorySize + read16(p + 20);
        if (end == bytes.size()) return pos;
        if (end < bytes.size() && loose == std::string_view::npos) loose = pos;
    }
    return loose;
}

ZipError storedCopy(const std::uint8_t* data, const ZipEntry& entry, std::vector<std::uint8_t>& out) {
    if (entry.compressedSize != entry.uncompressedSize) return ZipError::SizeMismatch;
    out.resize(entry.uncompressedSize);
    std::uint32_t crc = 0;
    for (std::size_t done = 0; done < out.size();) {
        const std::size_t n = std::min(kChunkSize, out.size() - done);
        std::copy_n(data + done, n, out.data() + done);
        crc = crc32Update(crc, out.data() + done, n);
        done += n;
    }
    return crc == entry.crc32 ? ZipError::None : ZipError::CrcMismatch;
}

class InflateStream {
public:
    InflateStream() noexcept { ok_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
    ~InflateStream() {
        if (ok_) inflateEnd(&stream_);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
    [[nodiscard]] bool ok() const noexcept { return ok_; }
    z_stream& get() noexcept { return stream_; }

private:
    z_stream stream_{};
    bool ok_ = false;
};

ZipError inflateMember(const std::uint8_t* data, const ZipEntry& entry, std::vector<std::uint8_t>& out) {
    const std::uint64_t bound =
        static_cast<std::uint64_t>(entry.compressedSize) * kMaxDeflateRatio + kDeflateRatioSlack;
    if (entry.uncompressedSize > bound) return ZipError::SizeMismatch;

    InflateStream inflater;
    if (!inflater.ok()) return ZipError::TooLarge;  // zlib could not get its memory
    z_stream& zs = inflater.get();
    out.resize(entry.uncompressedSize);

    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = entry.compressedSize;
    std::uint32_t crc = 0;
    std::size_t produced = 0;
    int status = Z_OK;
    while (produced < out.size()) {
        const std::size_t window = std::min(kChunkSize, out.size() - produced);
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(window);
        status = inflate(&zs, Z_NO_FLUSH);
        const std::size_t got = window - zs.avail_out;
        crc = crc32Update(crc, out.data() + produced, got);
        produced += got;
        if (status == Z_STREAM_END) break;
        if (status == Z_DATA_ERROR || status == Z_NEED_DICT) return ZipError::Corrupt;
        if (status == Z_MEM_ERROR) return ZipError::TooLarge;
        // No progress with input left to read is impossible; with no input
        // left the stream was cut short.
        if (got == 0) return ZipError::Corrupt;
    }
    if (status != Z_STREAM_END) {
        // The declared size is reached: the stream must end here, without
        // another byte of output.
        std::uint8_t extra = 0;
        zs.next_out = &extra;
        zs.avail_out = 1;
        status = inflate(&zs, Z_NO_FLUSH);
        if (zs.avail_out == 0) return ZipError::SizeMismatch;
        if (status != Z_STREAM_END) return ZipError::Corrupt;
    }
    if (produced != out.size()) return ZipError::SizeMismatch;
    return crc == entry.crc32 ? ZipError::None : ZipError::CrcMismatch;
}

}  // namespace

std::optional<ZipArchive> ZipArchive::open(std::span<const std::uint8_t> bytes,
                                           std::shared_ptr<const void> owner) {
    ZipArchive archive;
    archive.bytes_ = bytes;
    archive.owner_ = std::move(owner);
    try {
        if (!archive.readDirectory()) return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return archive;
}

std::optional<ZipArchive> ZipArchive::open(std::vector<std::uint8_t> bytes) {
    auto held = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    const std::span<const std::uint8_t> view(held->data(), held->size());
    return open(view, std::move(held));
}

bool ZipArchive::readDirectory() {
    const std::size_t eocd = findEndOfDirectory(bytes_);
    if (eocd == std::string_view::npos) return false;
    const std::uint8_t* e = bytes_.data() + eocd;
    const std::uint16_t diskNumber = read16(e + 4);
    const std::uint16_t directoryDisk = read16(e + 6);
    const std::uint16_t entriesOnDisk = read16(e + 8);
    const std::uint16_t totalEntries = read16(e + 10);
    const std::uint32_t directorySize = read32(e + 12);
    const std::uint32_t directoryOffset = read32(e + 16);

    // Split archives and ZIP64 are not used by the resource archive.
    if (diskNumber != 0 || directoryDisk != 0 || entriesOnDisk != totalEntries) return false;
    if (totalEntries == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF)
        return false;
    if (eocd >= kZip64LocatorSize && read32(e - kZip64LocatorSize) == kZip64LocatorSig) return false;
    if (static_cast<std::uint64_t>(directoryOffset) + directorySize > eocd) return false;
    // Each entry takes at least a fixed header, so the count is bounded by
    // the directory's size before anything is reserved.
    if (static_cast<std::uint64_t>(totalEntries) * kCentralHeaderSize > directorySize) return false;

    entries_.clear();
    entries_.reserve(totalEntries);
    std::size_t pos = directoryOffset;
    const std::size_t end = static_cast<std::size_t>(directoryOffset) + directorySize;
    for (std::uint32_t i = 0; i < totalEntries; ++i) {
        if (end - pos < kCentralHeaderSize) return false;
        const std::uint8_t* h = bytes_.data() + pos;
        if (read32(h) != kCentralHeaderSig) return false;
        const std::size_t nameLength = read16(h + 28);
        const std::size_t extraLength = read16(h + 30);
        const std::size_t commentLength = read16(h + 32);
        const std::size_t recordSize = kCentralHeaderSize + nameLength + extraLength + commentLength;
        if (end - pos < recordSize) return false;

        ZipEntry entry;
        entry.flags = read16(h + 8);
        entry.method = read16(h + 10);
        entry.crc32 = read32(h + 16);
        entry.compressedSize = read32(h + 20);
        entry.uncompressedSize = read32(h + 24);
        entry.localHeaderOffset = read32(h + 42);
        if (entry.compressedSize == 0xFFFFFFFF || entry.uncompressedSize == 0xFFFFFFFF ||
            entry.localHeaderOffset == 0xFFFFFFFF)
            return false;  // sizes live in a ZIP64 extra field
        entry.name.assign(reinterpret_cast<const char*>(h + kCentralHeaderSize), nameLength);
        std::replace(entry.name.begin(), entry.name.end(), '\\', '/');
        entries_.push_back(std::move(entry));
        pos += recordSize;
    }

    sortedByKey_.resize(entries_.size());
    for (std::uint32_t i = 0; i < sortedByKey_.size(); ++i) sortedByKey_[i] = i;
    // Stable, so that among names with the same key the first of the
    // directory comes first and is the one find() returns.
    std::stable_sort(sortedByKey_.begin(), sortedByKey_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return compareKeys(entries_[a].name, entries_[b].name) < 0;
    });
    return true;
}

const ZipEntry* ZipArchive::find(std::string_view path) const noexcept {
    const auto it = std::lower_bound(sortedByKey_.begin(), sortedByKey_.end(), path,
                                     [this](std::uint32_t index, std::string_view key) {
                                         return compareKeys(entries_[index].name, key) < 0;
                                     });
    if (it == sortedByKey_.end() || compareKeys(entries_[*it].name, path) != 0) return nullptr;
    return &entries_[*it];
}

const ZipEntry* ZipArchive::find(std::wstring_view path) const noexcept {
    try {
        return find(std::string_view(wideToUtf8(path)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

ZipError ZipArchive::extract(const ZipEntry& entry, std::vector<std::uint8_t>& out) const {
    out.clear();
    if (entry.flags & kFlagEncrypted) return ZipError::Encrypted;
    if (entry.method != kMethodStored && entry.method != kMethodDeflated) return ZipError::UnsupportedMethod;
    if (entry.uncompressedSize > kMaxMemberSize) return ZipError::TooLarge;

    const std::size_t size = bytes_.size();
    const std::size_t offset = entry.localHeaderOffset;
    if (offset > size || size - offset < kLocalHeaderSize) return ZipError::Truncated;
    const std::uint8_t* h = bytes_.data() + offset;
    if (read32(h) != kLocalHeaderSig) return ZipError::BadLocalHeader;
    if (read16(h + 6) & kFlagEncrypted) return ZipError::Encrypted;
    // The local header's name and extra field may differ in length from the
    // directory's; its sizes may be zero (data descriptor), so those of the
    // directory are used.
    const std::size_t dataOffset = offset + kLocalHeaderSize + read16(h + 26) + read16(h + 28);
    if (dataOffset > size || size - dataOffset < entry.compressedSize) return ZipError::Truncated;

    const std::uint8_t* data = bytes_.data() + dataOffset;
    ZipError result = ZipError::None;
    try {
        result = entry.method == kMethodStored ? storedCopy(data, entry, out) : inflateMember(data, entry, out);
    } catch (const std::bad_alloc&) {
        result = ZipError::TooLarge;
    } catch (const std::length_error&) {
        result = ZipError::TooLarge;
    }
    if (result != ZipError::None) {
        out.clear();
        out.shrink_to_fit();
    }
    return result;
}

ZipError ZipArchive::extract(std::string_view path, std::vector<std::uint8_t>& out) const {
    const ZipEntry* entry = find(path);
    if (entry == nullptr) {
        out.clear();
        return ZipError::NotFound;
    }
    return extract(*entry, out);
}

}  // namespace pos::tk

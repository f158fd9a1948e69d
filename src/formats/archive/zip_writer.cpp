/*
 * Builds a zip archive in memory in two stages. Each add call deflates one member, keeps whichever
 * of packed or plain bytes is smaller, appends its local header and data to body_, and records in
 * members_ what the central directory will need. finish copies body_, then appends one central
 * directory record per member in the order they were added, followed by the end-of-directory
 * record. All multi-byte fields go out little-endian through put16 and put32, and every member is
 * stamped with the writer's single time_.
 */
#include "formats/archive/zip_writer.h"

#include <limits>
#include <new>

#include <zlib.h>

#include "formats/archive/crc32.h"

namespace pos::tk {
namespace {

constexpr std::uint32_t kLocalHeaderSig = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSig = 0x02014b50;
constexpr std::uint32_t kEndOfDirectorySig = 0x06054b50;
constexpr std::uint16_t kVersionNeeded = 20;    // 2.0: deflate
constexpr std::uint16_t kVersionMadeBy = 0x0A14;  // NTFS host, 2.0
constexpr std::uint16_t kFlagUtf8Name = 0x0800;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;
// The 32-bit field limit that add checks sizes and offsets against, since no ZIP64 records are
// ever written.
constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();

// Appends the low 16 bits little-endian: 0x1234 gives 0x34 then 0x12, and any higher bits are
// dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Writes the low half first, so 0x12345678 comes out as 78 56 34 12.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::uint16_t dosDate(const ZipTime& t) {
    // Years before 1980 clamp to 0 and years after 2107 clamp to 127, the largest value the 7-bit
    // field holds; month and day are masked to their 4 and 5 bits.
    const int year = t.year < 1980 ? 0 : (t.year > 2107 ? 127 : t.year - 1980);
    return static_cast<std::uint16_t>((year << 9) | ((t.month & 15) << 5) | (t.day & 31));
}

std::uint16_t dosTime(const ZipTime& t) {
    // Seconds are stored halved, so 59 is written as 29 and reads back as 58; hour 13, minute 45,
    // second 30 packs to (13 << 11) | (45 << 5) | 15 = 28079.
    return static_cast<std::uint16_t>(((t.hour & 31) << 11) | ((t.minute & 63) << 5) | ((t.second / 2) & 31));
}

// Raw deflate of the whole input; false when zlib fails.
bool deflateAll(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) {
    z_stream zs{};
    // Negative window bits ask zlib for raw deflate with no zlib header or trailer, which is the
    // form a zip member's data takes.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    bool ok = false;
    try {
        // deflateBound is the worst-case output size for this input, so a single Z_FINISH call has
        // room to finish the stream and report Z_STREAM_END.
        out.resize(deflateBound(&zs, static_cast<uLong>(data.size())));
        zs.next_in = const_cast<Bytef*>(data.data());
        zs.avail_in = static_cast<uInt>(data.size());
        zs.next_out = out.data();
        zs.avail_out = static_cast<uInt>(out.size());
        ok = deflate(&zs, Z_FINISH) == Z_STREAM_END;
        out.resize(zs.total_out);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Runs on every path after a successful init, including after bad_alloc, so zlib's state is
    // released each time.
    deflateEnd(&zs);
    return ok;
}

}  // namespace

bool ZipWriter::add(std::string_view name, std::string_view text) {
    return add(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool ZipWriter::add(std::string_view name, std::span<const std::uint8_t> data) {
    // These are the limits of the 16-bit name-length and entry-count fields; they are checked
    // before any work, so nothing is added on failure.
    if (name.empty() || name.size() > 0xFFFF || members_.size() >= 0xFFFF) return false;
    if (data.size() > kMax32 || body_.size() > kMax32) return false;
    Member m;
    m.name = std::string(name);
    // The CRC is taken over the uncompressed data, which is what a reader checks after inflating.
    m.crc = crc32Update(0, data.data(), data.size());
    m.size = static_cast<std::uint32_t>(data.size());
    // The local header starts where body_ ends now; the catch below truncates back to this offset.
    m.offset = static_cast<std::uint32_t>(body_.size());
    std::vector<std::uint8_t> packed;
    if (!deflateAll(data, packed)) return false;
    // The member is stored when deflate does not shrink it: 10 bytes that pack to 12 are stored as
    // they are, and empty data is always stored, since no size is below zero.
    const bool deflated = packed.size() < data.size();
    m.method = deflated ? kMethodDeflated : kMethodStored;
    const std::span<const std::uint8_t> stored = deflated ? std::span<const std::uint8_t>(packed) : data;
    m.compressedSize = static_cast<std::uint32_t>(stored.size());
    // 30 is the fixed local header size (4 + 5×2 + 3×4 + 2×2); checking the end offset here keeps
    // every offset and the directory start within 32 bits.
    if (body_.size() + 30 + m.name.size() + stored.size() > kMax32) return false;

    try {
        // Reserving first makes an allocation failure likely to happen before any byte is
        // appended.
        body_.reserve(body_.size() + 30 + m.name.size() + stored.size());
        put32(body_, kLocalHeaderSig);
        put16(body_, kVersionNeeded);
        put16(body_, kFlagUtf8Name);
        put16(body_, m.method);
        put16(body_, dosTime(time_));
        put16(body_, dosDate(time_));
        put32(body_, m.crc);
        put32(body_, m.compressedSize);
        put32(body_, m.size);
        put16(body_, static_cast<std::uint32_t>(m.name.size()));
        put16(body_, 0);  // no extra field
        body_.insert(body_.end(), m.name.begin(), m.name.end());
        body_.insert(body_.end(), stored.begin(), stored.end());
        members_.push_back(std::move(m));
    } catch (const std::bad_alloc&) {
        // Drops any partly written header or data, so body_ again ends after the last complete
        // member.
        body_.resize(m.offset);
        return false;
    }
    return true;
}

std::vector<std::uint8_t> ZipWriter::finish() const {
    // Works on a copy, so finish can be called more than once and later add calls still extend the
    // original body.
    std::vector<std::uint8_t> out = body_;
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    // Writes one 46-byte record per member, in insertion order; each repeats the local header's
    // fields and points back to it through m.offset.
    for (const Member& m : members_) {
        put32(out, kCentralHeaderSig);
        put16(out, kVersionMadeBy);
        put16(out, kVersionNeeded);
        put16(out, kFlagUtf8Name);
        put16(out, m.method);
        put16(out, dosTime(time_));
        put16(out, dosDate(time_));
        put32(out, m.crc);
        put32(out, m.compressedSize);
        put32(out, m.size);
        put16(out, static_cast<std::uint32_t>(m.name.size()));
        put16(out, 0);  // extra field
        put16(out, 0);  // comment
        put16(out, 0);  // disk number
        put16(out, 0);  // internal attributes
        put32(out, 0);  // external attributes
        put32(out, m.offset);
        out.insert(out.end(), m.name.begin(), m.name.end());
    }
    // Measured after the loop, so the size includes the names.
    const auto directorySize = static_cast<std::uint32_t>(out.size() - directoryOffset);
    put32(out, kEndOfDirectorySig);
    // This disk's number and the disk where the directory starts, both 0 for a single-part
    // archive.
    put16(out, 0);
    put16(out, 0);
    // Entries on this disk and entries in total are the same count with one disk, and add stops
    // below 0xFFFF, so the count fits.
    put16(out, static_cast<std::uint32_t>(members_.size()));
    put16(out, static_cast<std::uint32_t>(members_.size()));
    put32(out, directorySize);
    put32(out, directoryOffset);
    put16(out, 0);  // no comment
    return out;
}

}  // namespace pos::tk

/*
 * Writes zip archives into a byte vector for tests. For each member it writes a local header, the
 * stored or raw-deflated data and an optional data descriptor; then one central directory header
 * per member; then the end record with the archive comment. build records in BuiltZip where each
 * part landed, so tests can patch bytes. It applies a member's override values only after that
 * member's local header and descriptor are written, so only the central directory carries them.
 * add and comment just collect input, and nothing is written until build.
 */
#include "zip_builder.h"

#include <stdexcept>

#include <zlib.h>

namespace pos::tk::test {
namespace {

// Zip integers are little-endian, so put32 writes the low half first through put16.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putBytes(std::vector<std::uint8_t>& out, std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }

}  // namespace

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> rawDeflate(const std::vector<std::uint8_t>& data, int level) {
    z_stream zs{};
    // Negative window bits select raw deflate, without the zlib header and Adler-32 trailer that
    // zip members do not carry.
    if (deflateInit2(&zs, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound sizes the buffer for the worst case, so one Z_FINISH call has to end the
    // stream. Any other status is thrown as an error after the stream state is freed.
    std::vector<std::uint8_t> out(deflateBound(&zs, static_cast<uLong>(data.size())));
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (status != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

ZipBuilder& ZipBuilder::add(std::string name, std::string_view text, std::uint16_t method) {
    ZipMember member;
    member.name = std::move(name);
    member.data = bytesOf(text);
    member.method = method;
    return add(std::move(member));
}

ZipBuilder& ZipBuilder::add(ZipMember member) {
    members_.push_back(std::move(member));
    return *this;
}

ZipBuilder& ZipBuilder::comment(std::string text) {
    comment_ = std::move(text);
    return *this;
}

BuiltZip ZipBuilder::build() const {
    BuiltZip zip;
    std::vector<std::uint8_t>& out = zip.bytes;
    struct Written {
        std::uint32_t crc, compressed, uncompressed, offset;
        std::uint16_t flags;
    };
    std::vector<Written> written;

    for (const ZipMember& m : members_) {
        // Methods other than 8 store the data as it is, so an unknown method still yields a
        // readable layout. The CRC always covers the uncompressed data.
        const std::vector<std::uint8_t> payload = m.method == 8 ? rawDeflate(m.data) : m.data;
        const auto crc = static_cast<std::uint32_t>(crc32(0L, m.data.data(), static_cast<uInt>(m.data.size())));
        // Flag 0x0008 announces a data descriptor; extraFlags is or'ed in so tests can set other
        // flag bits, such as 1 for encryption.
        Written w{crc, static_cast<std::uint32_t>(payload.size()), static_cast<std::uint32_t>(m.data.size()),
                  static_cast<std::uint32_t>(out.size()),
                  static_cast<std::uint16_t>((m.dataDescriptor ? 0x0008 : 0) | m.extraFlags)};
        zip.localHeaderOffsets.push_back(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, w.flags);
        put16(out, m.method);
        put16(out, 0);  // time
        put16(out, 0x21);  // date
        // With a descriptor these three fields stay zero, and the real values follow the data.
        put32(out, m.dataDescriptor ? 0 : w.crc);
        put32(out, m.dataDescriptor ? 0 : w.compressed);
        put32(out, m.dataDescriptor ? 0 : w.uncompressed);
        put16(out, static_cast<std::uint32_t>(m.name.size()));
        put16(out, 0);
        putBytes(out, m.name);
        zip.dataOffsets.push_back(out.size());
        zip.dataSizes.push_back(payload.size());
        out.insert(out.end(), payload.begin(), payload.end());
        if (m.dataDescriptor) {
            put32(out, 0x08074b50);
            put32(out, w.crc);
            put32(out, w.compressed);
            put32(out, w.uncompressed);
        }
        // Overrides apply only after the local copy is complete, so the local header and
        // descriptor keep the true values while the directory gets the replaced ones.
        w.crc = m.directoryCrc.value_or(w.crc);
        w.compressed = m.directoryCompressedSize.value_or(w.compressed);
        w.uncompressed = m.directoryUncompressedSize.value_or(w.uncompressed);
        w.offset = m.directoryLocalOffset.value_or(w.offset);
        written.push_back(w);
    }

    zip.directoryOffset = out.size();
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const ZipMember& m = members_[i];
        const Written& w = written[i];
        put32(out, 0x02014b50);
        put16(out, 20);  // made by
        put16(out, 20);  // needed
        put16(out, w.flags);
        put16(out, m.method);
        put16(out, 0);
        put16(out, 0x21);
        put32(out, w.crc);
        put32(out, w.compressed);
        put32(out, w.uncompressed);
        put16(out, static_cast<std::uint32_t>(m.name.size()));
        put16(out, 0);  // extra
        put16(out, 0);  // comment
        put16(out, 0);  // disk
        put16(out, 0);  // internal attributes
        put32(out, 0);  // external attributes
        put32(out, w.offset);
        putBytes(out, m.name);
    }
    const std::size_t directorySize = out.size() - zip.directoryOffset;

    zip.endRecordOffset = out.size();
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The same member count goes into both entry-count fields, and both disk numbers stay zero.
    put16(out, static_cast<std::uint32_t>(members_.size()));
    put16(out, static_cast<std::uint32_t>(members_.size()));
    put32(out, static_cast<std::uint32_t>(directorySize));
    put32(out, static_cast<std::uint32_t>(zip.directoryOffset));
    put16(out, static_cast<std::uint32_t>(comment_.size()));
    putBytes(out, comment_);
    return zip;
}

}  // namespace pos::tk::test

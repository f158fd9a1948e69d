/*
 * Exercises ZipArchive's open, find and extract on archives written in memory by ZipBuilder.
 * Well-formed archives cover stored and deflated members, data descriptors, directory entries,
 * name lookup and archive comments. Damaged archives are made by overriding member fields before
 * building or by patching bytes at the offsets BuiltZip reports. With these, the tests check that
 * open refuses a bad end record or directory, and that extract names the fault and leaves its
 * output empty. A final sweep flips each byte of a small archive and requires either a clean
 * failure or the original content.
 */
#include "formats/archive/zip_archive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>

#include "zip_builder.h"

namespace pos::tk {
namespace {

using test::BuiltZip;
using test::bytesOf;
using test::ZipBuilder;
using test::ZipMember;

// Text-like content that deflate compresses well but not trivially.
std::vector<std::uint8_t> sampleText(std::size_t size) {
    // Words are picked by a fixed-seed linear congruential generator, so every run yields the same
    // bytes. Bits from 16 up are used because the low bits of a power-of-two-modulus generator
    // repeat with short periods.
    static constexpr std::string_view kWords[] = {"printer ", "driver ", "port ", "spooler ", "USB001\n",
                                                  "<Text id=\"tip.close\"/>\n", "0x0485 ", "label "};
    std::vector<std::uint8_t> out;
    std::uint32_t seed = 12345;
    while (out.size() < size) {
        seed = seed * 1103515245u + 12345u;
        const std::string_view w = kWords[(seed >> 16) % std::size(kWords)];
        out.insert(out.end(), w.begin(), w.end());
    }
    out.resize(size);
    return out;
}

std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Overwrites four bytes at offset, least significant first, as zip stores its integers.
void put32At(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(ZipArchive, ExtractsStoredAndDeflatedMembers) {
    const std::vector<std::uint8_t> big = sampleText(300'000);  // spans several output windows
    ZipMember deflatedBig{.name = "driver/c15/Driver32/big.dll", .data = big};
    const BuiltZip zip = ZipBuilder()
                             .add("res.xml", "<Res/>", 0)
                             .add("lan_en.xml", "<Res><Text id=\"a\" value=\"b\"/></Res>", 8)
                             .add(deflatedBig)
                             .add("empty.txt", "", 8)
                             .build();
    const auto archive = ZipArchive::open(zip.bytes);
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->entries().size(), 4u);
    // Entries keep directory order, so index 2 is the big deflated member.
    EXPECT_EQ(archive->entries()[2].method, 8);
    EXPECT_EQ(archive->entries()[2].uncompressedSize, big.size());

    // out starts non-empty, so the exact matches below show that extract replaces its output
    // rather than appending to it.
    std::vector<std::uint8_t> out{1, 2, 3};
    EXPECT_EQ(archive->extract("res.xml", out), ZipError::None);
    EXPECT_EQ(asText(out), "<Res/>");
    EXPECT_EQ(archive->extract("lan_en.xml", out), ZipError::None);
    EXPECT_EQ(asText(out), "<Res><Text id=\"a\" value=\"b\"/></Res>");
    EXPECT_EQ(archive->extract("driver/c15/Driver32/big.dll", out), ZipError::None);
    EXPECT_EQ(out, big);
    EXPECT_EQ(archive->extract("empty.txt", out), ZipError::None);
    EXPECT_TRUE(out.empty());
}

TEST(ZipArchive, FindsPathsWithEitherSeparatorAndAnyAsciiCase) {
    const BuiltZip zip = ZipBuilder()
                             .add("driver/c15/Driver64/RXPOS.dll", "dll")
                             .add("main/Logo.PNG", "png")
                             .add("MAIN/logo.png", "second of the same key")
                             .add("common/\xE4\xB8\xAD.txt", "zh")
                             .build();
    const auto archive = ZipArchive::open(zip.bytes);
    ASSERT_TRUE(archive);

    // Backslashes match stored forward slashes and ASCII case is ignored, so each spelling returns
    // the same entry pointer. A wide name is matched against the stored UTF-8 name.
    const ZipEntry* dll = archive->find("driver\\c15\\Driver64\\RXPOS.dll");
    ASSERT_NE(dll, nullptr);
    EXPECT_EQ(dll->name, "driver/c15/Driver64/RXPOS.dll");
    EXPECT_EQ(archive->find("DRIVER/C15/driver64/rxpos.DLL"), dll);
    EXPECT_EQ(archive->find(std::wstring_view(L"driver\\C15\\driver64\\rxpos.dll")), dll);

    // Names that differ only in case: the first of the directory wins.
    const ZipEntry* logo = archive->find("main/logo.png");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo, &archive->entries()[1]);

    EXPECT_NE(archive->find(std::wstring_view(L"common/\u4E2D.txt")), nullptr);
    // Only whole names match: a directory path without its trailing slash, a prefix of a name and
    // the empty string all find nothing.
    EXPECT_EQ(archive->find("driver/c15/Driver64"), nullptr);
    EXPECT_EQ(archive->find("driver/c15/Driver64/RXPOS.dl"), nullptr);
    EXPECT_EQ(archive->find(""), nullptr);

    std::vector<std::uint8_t> out{1};
    // A missing name gives NotFound and still clears the output.
    EXPECT_EQ(archive->extract("missing.xml", out), ZipError::NotFound);
    EXPECT_TRUE(out.empty());
}

TEST(ZipArchive, BackslashesInStoredNamesAreSeparators) {
    const BuiltZip zip = ZipBuilder().add("skin\\main.xml", "<Window/>").build();
    const auto archive = ZipArchive::open(zip.bytes);
    ASSERT_TRUE(archive);
    // Stored names are reported with backslashes turned into forward slashes.
    EXPECT_EQ(archive->entries()[0].name, "skin/main.xml");
    ASSERT_NE(archive->find("skin/main.xml"), nullptr);
}

TEST(ZipArchive, DirectoryEntriesAndDataDescriptors) {
    // With a data descriptor the builder leaves the CRC and sizes zero in the local header, so
    // extraction has to rely on the central directory's values. Both a deflated and a stored
    // member are covered.
    ZipMember described{.name = "common/btn.png", .data = sampleText(5000), .dataDescriptor = true};
    ZipMember storedDescribed{.name = "common/raw.bin", .data = bytesOf("raw bytes"), .method = 0,
                              .dataDescriptor = true};
    const BuiltZip zip =
        ZipBuilder().add("common/", "", 0).add(described).add(storedDescribed).build();
    const auto archive = ZipArchive::open(zip.bytes);
    ASSERT_TRUE(archive);
    const ZipEntry* dir = archive->find("common/");
    ASSERT_NE(dir, nullptr);
    // common/ ends in a slash and extracts to empty output.
    EXPECT_TRUE(dir->isDirectory());
    EXPECT_FALSE(archive->find("common/btn.png")->isDirectory());

    std::vector<std::uint8_t> out;
    EXPECT_EQ(archive->extract(*dir, out), ZipError::None);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(archive->extract("common/btn.png", out), ZipError::None);
    EXPECT_EQ(out, described.data);
    EXPECT_EQ(archive->extract("common/raw.bin", out), ZipError::None);
    EXPECT_EQ(asText(out), "raw bytes");
}

TEST(ZipArchive, FindsTheEndRecordBehindAComment) {
    // 65535 is the largest comment that the 16-bit length field allows.
    std::string longComment(65535, 'c');
    // A comment that holds the end record's signature must not mislead.
    std::string trickyComment = "PK\x05\x06 not a record";
    // The builder writes the end signature 0x06054b50 little-endian, which gives these same four
    // bytes, so finding the signature alone must not be enough to accept a record.
    for (const std::string& comment : {longComment, trickyComment, std::string("short")}) {
        const BuiltZip zip = ZipBuilder().add("a.txt", "alpha").comment(comment).build();
        const auto archive = ZipArchive::open(zip.bytes);
        ASSERT_TRUE(archive) << comment.size();
        std::vector<std::uint8_t> out;
        EXPECT_EQ(archive->extract("a.txt", out), ZipError::None);
        EXPECT_EQ(asText(out), "alpha");
    }
    // Beyond 65535 bytes of trailing data no record is found.
    BuiltZip zip = ZipBuilder().add("a.txt", "alpha").build();
    // The builder's end record is 22 bytes. With 65536 bytes appended, it begins 65558 bytes from
    // the end, one more than the 22 + 65535 that a maximal comment allows.
    zip.bytes.insert(zip.bytes.end(), 65536, 'x');
    EXPECT_FALSE(ZipArchive::open(zip.bytes));
}

TEST(ZipArchive, AnEmptyDirectoryIsAnArchiveWithNoEntries) {
    // With no members the builder writes only the 22-byte end record, with zero counts and zero
    // directory size.
    const auto archive = ZipArchive::open(ZipBuilder().build().bytes);
    ASSERT_TRUE(archive);
    EXPECT_TRUE(archive->entries().empty());
    EXPECT_EQ(archive->find("res.xml"), nullptr);
}

TEST(ZipArchive, KeepsItsBytesAlive) {
    std::optional<ZipArchive> copy;
    {
        // The built bytes are a temporary that dies at the end of this statement, and archive
        // leaves scope before copy is used. Extraction therefore succeeds only if the archive and
        // its copy keep the data alive.
        auto archive = ZipArchive::open(ZipBuilder().add("a.txt", "alpha").build().bytes);
        ASSERT_TRUE(archive);
        copy = *archive;
    }
    std::vector<std::uint8_t> out;
    EXPECT_EQ(copy->extract("a.txt", out), ZipError::None);
    EXPECT_EQ(asText(out), "alpha");

    const std::vector<std::uint8_t> bytes = ZipBuilder().add("b.txt", "beta").build().bytes;
    auto owner = std::make_shared<std::vector<std::uint8_t>>(bytes);
    // After owner is reset, the vector survives only through the owner handed to open.
    auto viewing = ZipArchive::open(std::span<const std::uint8_t>(*owner), owner);
    owner.reset();
    ASSERT_TRUE(viewing);
    EXPECT_EQ(viewing->extract("b.txt", out), ZipError::None);
    EXPECT_EQ(asText(out), "beta");
}

TEST(ZipArchive, RefusesFilesThatAreNoArchive) {
    const std::vector<std::uint8_t> valid = ZipBuilder().add("a.txt", "alpha").add("b.txt", "beta", 0).build().bytes;
    EXPECT_FALSE(ZipArchive::open(std::vector<std::uint8_t>{}));
    EXPECT_FALSE(ZipArchive::open(std::span<const std::uint8_t>()));
    EXPECT_FALSE(ZipArchive::open(bytesOf("this is a text file, not an archive")));
    // 21 bytes is one short of the 22-byte end record, so a file of that size cannot hold one.
    EXPECT_FALSE(ZipArchive::open(std::vector<std::uint8_t>(21, 0)));
    // Every cut of a valid archive loses its end record or its directory.
    for (std::size_t n = 0; n < valid.size(); ++n)
        EXPECT_FALSE(ZipArchive::open(std::span<const std::uint8_t>(valid.data(), n))) << n;
}

TEST(ZipArchive, RefusesBrokenDirectories) {
    const BuiltZip good = ZipBuilder().add("a.txt", "alpha").add("b.txt", "beta").build();
    const std::size_t eocd = good.endRecordOffset;
    const std::size_t cd = good.directoryOffset;
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> breakIt;
    };
    // Offsets follow the builder's layout. In the end record, +4 is the disk number, +8 and +10
    // the entry counts for this disk and in total, +12 the directory size and +16 its offset. In
    // the first central header, +24 is the uncompressed size and +28 the low byte of the name
    // length, so 0xF0 claims a 240-byte name. A directory offset of eocd makes the directory start
    // at the end record itself. 0xFF in every count byte gives the ZIP64 count marker 0xFFFF.
    const Case cases[] = {
        {"directory offset past the end record", [&](auto& b) { put32At(b, eocd + 16, static_cast<std::uint32_t>(eocd)); }},
        {"directory size too large", [&](auto& b) { put32At(b, eocd + 12, 0x7FFFFFFF); }},
        {"more entries than the directory holds", [&](auto& b) { b[eocd + 8] = b[eocd + 10] = 40; }},
        {"entry counts differ", [&](auto& b) { b[eocd + 8] = 1; }},
        {"split archive", [&](auto& b) { b[eocd + 4] = 1; }},
        {"ZIP64 entry count", [&](auto& b) { b[eocd + 8] = b[eocd + 9] = b[eocd + 10] = b[eocd + 11] = 0xFF; }},
        {"ZIP64 member sizes", [&](auto& b) { put32At(b, cd + 24, 0xFFFFFFFF); }},
        {"bad central header signature", [&](auto& b) { b[cd] = 'X'; }},
        {"name runs past the directory", [&](auto& b) { b[cd + 28] = 0xF0; }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good.bytes;
        c.breakIt(bytes);
        EXPECT_FALSE(ZipArchive::open(bytes)) << c.what;
    }
}

// editMember changes the member before building, and editBytes patches the finished archive. The
// default editBytes does nothing, so cases that only edit the member can omit it.
struct MemberFault {
    const char* what;
    ZipError expected;
    std::function<void(ZipMember&)> editMember;                         // before building
    std::function<void(BuiltZip&)> editBytes = [](BuiltZip&) {};        // after building
};

void PrintTo(const MemberFault& f, std::ostream* os) { *os << f.what; }

class ZipMemberFaults : public ::testing::TestWithParam<MemberFault> {};

TEST_P(ZipMemberFaults, AreReportedWithAnEmptyOutput) {
    const MemberFault& fault = GetParam();
    ZipMember member{.name = "lan_cn.xml", .data = sampleText(20'000)};
    fault.editMember(member);
    BuiltZip zip = ZipBuilder().add(member).build();
    fault.editBytes(zip);
    const auto archive = ZipArchive::open(zip.bytes);
    ASSERT_TRUE(archive);
    // Output starts with ten bytes, so an empty vector afterwards shows that extract cleared it.
    std::vector<std::uint8_t> out(10, 0xAA);
    EXPECT_EQ(archive->extract("lan_cn.xml", out), fault.expected);
    EXPECT_TRUE(out.empty());
}

// Overridden CRC and sizes reach only the central directory, so the data itself stays valid. A
// flip at data byte 100 keeps the length but breaks the CRC. 0xFF over the first 16 deflate bytes,
// or a 100-byte compressed size, breaks the stream. Sizes one off from 20,000, or unequal stored
// sizes, give SizeMismatch. 0xF0000000 stored bytes would also run past the archive, yet TooLarge
// is expected. Local header +1 is the signature's second byte and +27 the high byte of the name
// length. Method 14 is written stored.
INSTANTIATE_TEST_SUITE_P(
    Zip, ZipMemberFaults,
    ::testing::Values(
        MemberFault{"crc differs", ZipError::CrcMismatch, [](ZipMember& m) { m.directoryCrc = 0x12345678; }},
        MemberFault{"stored crc differs", ZipError::CrcMismatch,
                    [](ZipMember& m) { m.method = 0; m.directoryCrc = 1; }},
        MemberFault{"data flipped", ZipError::CrcMismatch, [](ZipMember& m) { m.method = 0; },
                    [](BuiltZip& z) { z.bytes[z.dataOffsets[0] + 100] ^= 0x20; }},
        MemberFault{"deflate stream damaged", ZipError::Corrupt, [](ZipMember&) {},
                    [](BuiltZip& z) { std::memset(&z.bytes[z.dataOffsets[0]], 0xFF, 16); }},
        MemberFault{"unpacked size too small", ZipError::SizeMismatch,
                    [](ZipMember& m) { m.directoryUncompressedSize = 19'999; }},
        MemberFault{"unpacked size too large", ZipError::SizeMismatch,
                    [](ZipMember& m) { m.directoryUncompressedSize = 20'001; }},
        MemberFault{"stored sizes differ", ZipError::SizeMismatch,
                    [](ZipMember& m) { m.method = 0; m.directoryUncompressedSize = 19'000; }},
        MemberFault{"size beyond what deflate can produce", ZipError::SizeMismatch,
                    [](ZipMember& m) { m.directoryUncompressedSize = 900'000'000; }},
        MemberFault{"size beyond the memory limit", ZipError::TooLarge,
                    [](ZipMember& m) { m.method = 0; m.directoryUncompressedSize = m.directoryCompressedSize = 0xF0000000; }},
        MemberFault{"deflate stream cut short", ZipError::Corrupt,
                    [](ZipMember& m) { m.directoryCompressedSize = 100; }},
        MemberFault{"data runs past the archive", ZipError::Truncated,
                    [](ZipMember& m) { m.directoryCompressedSize = 10'000'000; }},
        MemberFault{"local header past the archive", ZipError::Truncated,
                    [](ZipMember& m) { m.directoryLocalOffset = 0x7FFFFFF0; }},
        MemberFault{"local header signature", ZipError::BadLocalHeader, [](ZipMember&) {},
                    [](BuiltZip& z) { z.bytes[z.localHeaderOffsets[0] + 1] = 'Q'; }},
        MemberFault{"local name length past the archive", ZipError::Truncated, [](ZipMember&) {},
                    [](BuiltZip& z) { z.bytes[z.localHeaderOffsets[0] + 27] = 0xFF; }},
        MemberFault{"encrypted", ZipError::Encrypted, [](ZipMember& m) { m.extraFlags = 1; }},
        MemberFault{"unknown method", ZipError::UnsupportedMethod, [](ZipMember& m) { m.method = 14; }}),
    [](const auto& info) {
        // gtest case names allow only letters, digits and underscores, so every other character
        // becomes '_'; for example, crc differs becomes crc_differs.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Any single damaged byte of a small archive gives either a clean failure or,
// when the member still checks out, exactly the original content.
TEST(ZipArchive, EverySingleByteDamageIsCaught) {
    const std::vector<std::uint8_t> text = sampleText(600);
    ZipMember deflated{.name = "a.xml", .data = text};
    ZipMember stored{.name = "b.bin", .data = bytesOf("stored member content"), .method = 0};
    const BuiltZip zip = ZipBuilder().add(deflated).add(stored).comment("c").build();
    const std::vector<std::uint8_t> originals[] = {deflated.data, stored.data};
    for (std::size_t i = 0; i < zip.bytes.size(); ++i) {
        // The masks flip the lowest bit, the highest bit or the whole byte, giving three damaged
        // copies per byte.
        for (const std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            std::vector<std::uint8_t> bytes = zip.bytes;
            bytes[i] ^= mask;
            const auto archive = ZipArchive::open(bytes);
            if (!archive) continue;
            // k < 2 bounds the index into originals, whatever entry count the damaged archive
            // reports.
            for (std::size_t k = 0; k < archive->entries().size() && k < 2; ++k) {
                std::vector<std::uint8_t> out;
                if (archive->extract(archive->entries()[k], out) == ZipError::None)
                    EXPECT_EQ(out, originals[k]) << "byte " << i << " mask " << int(mask);
                else
                    EXPECT_TRUE(out.empty());
            }
        }
    }
}

}  // namespace
}  // namespace pos::tk

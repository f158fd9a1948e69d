// The zip writer, checked by reading its archives back with the reader the
// program opens its own archive with.
#include <gtest/gtest.h>

#include <string>

#include "formats/archive/zip_archive.h"
#include "formats/archive/zip_writer.h"

namespace pos::tk {
namespace {

// Returns the member's bytes as a string. A failed extraction is recorded as a non-fatal
// expectation naming the member, and the string then holds whatever the vector was left with.
std::string extracted(const ZipArchive& zip, std::string_view name) {
    std::vector<std::uint8_t> out;
    EXPECT_EQ(zip.extract(name, out), ZipError::None) << name;
    return {out.begin(), out.end()};
}

TEST(ZipWriterTest, MembersReadBackByteForByte) {
    std::string random(70000, '\0');
    unsigned seed = 12345;
    // A linear congruential generator with a fixed seed fills 70000 bytes from the bits above 16
    // of each new state, so the data is the same on every run yet gives the compressor nothing to
    // shrink.
    for (char& c : random) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    const std::string repetitive(200000, 'x');
    const std::string chinese = "\xe6\x97\xa5\xe5\xbf\x97";  // UTF-8 text and name

    ZipWriter writer(ZipTime{2026, 12, 13, 14, 37, 36});
    ASSERT_TRUE(writer.add("log/install.log", repetitive));
    ASSERT_TRUE(writer.add("random.bin", random));  // incompressible: stored
    ASSERT_TRUE(writer.add("empty.txt", std::string_view()));
    ASSERT_TRUE(writer.add(chinese + ".txt", chinese));
    // An empty member name is refused, and it adds no entry: four members are expected below, not
    // five.
    EXPECT_FALSE(writer.add("", "nameless"));

    auto zip = ZipArchive::open(writer.finish());
    ASSERT_TRUE(zip.has_value());
    ASSERT_EQ(zip->entries().size(), 4u);
    // Entries are read back in the order they were added. Method 8 is deflate and method 0 is
    // stored, so the 200000 repeated bytes must shrink below 2000 while the random bytes are kept
    // as they are.
    EXPECT_EQ(zip->entries()[0].method, 8);
    EXPECT_LT(zip->entries()[0].compressedSize, 2000u);
    EXPECT_EQ(zip->entries()[1].method, 0);
    EXPECT_EQ(extracted(*zip, "log/install.log"), repetitive);
    EXPECT_EQ(extracted(*zip, "random.bin"), random);
    EXPECT_EQ(extracted(*zip, "empty.txt"), "");
    EXPECT_EQ(extracted(*zip, chinese + ".txt"), chinese);
}

TEST(ZipWriterTest, AnEmptyArchiveOpens) {
    // A writer with no time given and no members still finishes to an archive that the reader
    // opens and finds empty.
    auto zip = ZipArchive::open(ZipWriter().finish());
    ASSERT_TRUE(zip.has_value());
    EXPECT_TRUE(zip->entries().empty());
}

}  // namespace
}  // namespace pos::tk

// Writes a few small zip archives into the folder given on the command line,
// as the starting corpus of fuzz_archive.
#include <cstdio>
#include <fstream>
#include <string>

#include "formats/zip_builder.h"

using pos::tk::test::ZipBuilder;
using pos::tk::test::ZipMember;

namespace {

// Builds the archive and writes its bytes in binary to folder/name; false when the file could not
// be opened or the write failed.
bool write(const std::string& folder, const char* name, const ZipBuilder& builder) {
    const auto zip = builder.build();
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(zip.bytes.data()), static_cast<std::streamsize>(zip.bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_archive_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // One small resource text that every member reuses, alone or repeated.
    const std::string text = "<Res><Text id=\"tip.yes\" value=\"Yes\"/><Text id=\"tip.no\" value=\"No\"/></Res>";
    ZipMember described;
    described.name = "common/btn.png";
    described.data = pos::tk::test::bytesOf(text + text + text);
    // Repeating the text three times gives this member a longer body, and it is flagged to be
    // written with a data descriptor.
    described.dataDescriptor = true;

    // Combined with &= rather than returning early, so every seed is still attempted after a
    // failure; the exit code is 1 if any write failed and 2 on wrong usage.
    bool ok = true;
    ok &= write(folder, "empty.zip", ZipBuilder());
    // Both members are added with a third argument of 0: a file and a directory entry whose name
    // ends in a slash.
    ok &= write(folder, "stored.zip", ZipBuilder().add("res.xml", text, 0).add("main/", "", 0));
    // Two members without that argument, one of them with a name that uses backslashes as
    // separators.
    ok &= write(folder, "deflated.zip", ZipBuilder().add("lan_en.xml", text).add("driver\\c15\\a.dll", text + text));
    // The data-descriptor member, with an archive comment added as well.
    ok &= write(folder, "descriptor.zip", ZipBuilder().add(described).comment("resource archive"));
    return ok ? 0 : 1;
}

/*
 * Helpers for tests that read whole text files from the skin and test-data folders, whose roots
 * are fixed at build time, and that pack name-to-content maps into a zip built in memory.
 */
#include "support/skin_files.h"

#include <fstream>
#include <sstream>

#include "formats/zip_builder.h"

namespace pos::test {

std::string readTextFile(const std::string& path) {
    // Binary mode keeps line endings as stored; a file that won't open streams nothing, so the
    // result is empty.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string readSkinFile(const std::string& relativePath) { return readTextFile(std::string(POS_SKIN_DIR) + "/" + relativePath); }

std::string testDataPath(const std::string& relativePath) { return std::string(POS_TEST_DATA_DIR) + "/" + relativePath; }

std::vector<std::uint8_t> buildArchive(const std::map<std::string, std::string>& files) {
    tk::test::ZipBuilder zip;
    for (const auto& [name, content] : files) zip.add(name, content);
    return zip.build().bytes;
}

std::vector<std::uint8_t> buildSkinArchive() {
    return buildArchive({
        {"res.xml", "<Res><Layout id=\"XML_MAIN\" file=\"main.xml\"/><Layout id=\"XML_MSG\" file=\"msg.xml\"/></Res>"},
        {"lan_en.xml", readSkinFile("lan_en.xml")},
        {"lan_cn.xml", readSkinFile("lan_cn.xml")},
    });
}

}  // namespace pos::test

// Test access to the skin folder: its files, and a resource archive built
// from them in memory.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pos::test {

// Contents of a file under skin/ (empty when missing).
std::string readSkinFile(const std::string& relativePath);
std::string testDataPath(const std::string& relativePath);
std::string readTextFile(const std::string& path);

// A zip holding the given files (name -> content) plus a res.xml.
std::vector<std::uint8_t> buildArchive(const std::map<std::string, std::string>& files);
// A zip holding the two language files of the skin and a res.xml.
std::vector<std::uint8_t> buildSkinArchive();

}  // namespace pos::test

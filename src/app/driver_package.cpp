/*
 * Tells which driver package the resource archive carries by reading only the smallest file under
 * driver/c15/. No archive or no such file gives None, a file opening with the mark gives
 * Placeholder, and anything else gives MakerFiles.
 */
#include "app/driver_package.h"

#include <string_view>

namespace pos {

DriverPackageContent driverPackageContent(const tk::ResourceManager& resources) {
    const tk::ZipArchive* archive = resources.archive();
    if (!archive) return DriverPackageContent::None;
    constexpr std::string_view kTree = "driver/c15/";
    // The smallest file of the tree is enough to tell the two packages apart.
    const tk::ZipEntry* smallest = nullptr;
    for (const tk::ZipEntry& entry : archive->entries())
        if (!entry.isDirectory() && std::string_view(entry.name).substr(0, kTree.size()) == kTree &&
            (!smallest || entry.uncompressedSize < smallest->uncompressedSize))
            smallest = &entry;
    if (!smallest) return DriverPackageContent::None;
    std::vector<std::uint8_t> bytes;
    // A file that cannot be extracted counts as the maker's, never as the placeholder.
    if (archive->extract(*smallest, bytes) != tk::ZipError::None) return DriverPackageContent::MakerFiles;
    constexpr std::string_view kMark = "PLACEHOLDER";
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()), std::min(bytes.size(), kMark.size()));
    return head == kMark ? DriverPackageContent::Placeholder : DriverPackageContent::MakerFiles;
}

}  // namespace pos

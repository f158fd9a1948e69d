#include "engine/archive_copy.h"

#include "base/text.h"

namespace pos {
namespace {

using err::kCrcError;
using err::kFileTooLarge;

// The archive's entry for a path with backslashes; null when absent.
const tk::ZipEntry* findEntry(const tk::ResourceManager& resources, std::wstring_view path) {
    const tk::ZipArchive* archive = resources.archive();
    if (!archive) return nullptr;
    std::wstring entryPath(path);
    for (auto& c : entryPath)
        if (c == L'\\') c = L'/';
    const tk::ZipEntry* entry = archive->find(std::wstring_view(entryPath));
    return entry && !entry->isDirectory() ? entry : nullptr;
}

// Looks the entry up and unpacks it into `bytes`.
Win32Error unpackEntry(const tk::ResourceManager& resources, std::wstring_view path, std::vector<std::uint8_t>& bytes) {
    const tk::ZipEntry* entry = findEntry(resources, path);
    if (!entry) return err::kFileNotFound;
    const tk::ZipArchive* archive = resources.archive();
    if (entry->uncompressedSize > kMaxArchiveFileSize) return kFileTooLarge;
    if (entry->uncompressedSize == 0) return err::kInvalidData;
    switch (archive->extract(*entry, bytes)) {
        case tk::ZipError::None: return err::kSuccess;
        case tk::ZipError::CrcMismatch: return kCrcError;
        case tk::ZipError::NotFound: return err::kFileNotFound;
        case tk::ZipError::TooLarge: return kFileTooLarge;
        default: return err::kInvalidData;
    }
}

}  // namespace

bool archiveHasFile(const tk::ResourceManager& resources, std::wstring_view path) {
    return findEntry(resources, path) != nullptr;
}

Win32Error copyArchiveFile(const tk::ResourceManager& resources, OpenFolder& targetFolder, std::wstring_view path,
                           std::vector<std::wstring>& names, std::vector<std::uint8_t>& scratch) {
    const auto slash = path.rfind(L'\\');
    if (slash == std::wstring_view::npos) return err::kInvalidParameter;
    const std::wstring name(path.substr(slash + 1));
    // An empty name would end the spooler's double-zero list early.
    if (name.empty()) return err::kFileNotFound;
    names.push_back(name);
    if (const Win32Error e = unpackEntry(resources, path, scratch)) return e;
    return writeFileInPlace(targetFolder, name, scratch);
}

Win32Error copyArchiveFileToSystemDir(const tk::ResourceManager& resources, FileSystem& files,
                                      std::wstring_view path) {
    const auto redirectionOff = files.suspendRedirection();
    const auto systemDirectory = files.systemDirectory();
    if (!systemDirectory.ok()) return systemDirectory.error;
    const std::wstring name = fileNameOfPath(path);
    if (name.empty()) return err::kFileNotFound;
    std::vector<std::uint8_t> bytes;
    if (const Win32Error e = unpackEntry(resources, path, bytes)) return e;
    std::unique_ptr<OpenFolder> folder;
    if (const Win32Error e = files.openFolder(systemDirectory.value, folder)) return e;
    return writeFileInPlace(*folder, name, bytes);
}

}  // namespace pos

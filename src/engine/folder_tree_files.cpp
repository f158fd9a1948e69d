#include "engine/folder_tree_files.h"

namespace pos {

bool FileSystemFolderTree::isLink(std::wstring_view path) {
    const auto a = files_.attributes(path);
    return a.ok() && (a.value & fileattr::kReparsePoint) != 0;
}

Result<std::vector<FolderEntry>> FileSystemFolderTree::list(std::wstring_view folder) {
    std::wstring pattern(folder);
    if (!pattern.empty() && pattern.back() != L'\\') pattern += L'\\';
    pattern += L"*";
    auto found = files_.findFiles(pattern);
    if (!found.ok()) return Result<std::vector<FolderEntry>>::failure(found.error);
    std::vector<FolderEntry> out;
    // Whether an entry is a link comes with the listing itself: no second
    // call that could fail and let the walk descend through a junction.
    for (const auto& f : found.value) {
        if (f.name == L"." || f.name == L"..") continue;
        out.push_back(FolderEntry{f.name, f.directory, f.link});
    }
    return Result<std::vector<FolderEntry>>::success(std::move(out));
}

Win32Error FileSystemFolderTree::deleteFile(std::wstring_view path) { return files_.deleteFile(path); }

Win32Error FileSystemFolderTree::removeDirectory(std::wstring_view path) { return files_.removeDirectory(path); }

void removeFolderTree(FileSystem& files, std::wstring_view folder) noexcept {
    FileSystemFolderTree tree(files);
    std::wstring f(folder);
    while (f.size() > 3 && f.back() == L'\\') f.pop_back();
    deleteFolderTree(tree, f);
}

}  // namespace pos

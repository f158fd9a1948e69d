#include "engine/package_folder.h"

#include "engine/folder_tree_files.h"

namespace pos {
namespace {

std::wstring trimmed(std::wstring_view path) {
    std::wstring p(path);
    for (auto& c : p)
        if (c == L'/') c = L'\\';
    while (!p.empty() && p.back() == L'\\') p.pop_back();
    return p;
}

// One level, made safe; false when it can't be.
bool prepareLevel(FileSystem& files, const std::wstring& level, bool innermost, PreparedFolder& out) {
    auto attributes = files.attributes(level);
    if (!attributes.ok()) {
        if (attributes.error != err::kFileNotFound && attributes.error != err::kPathNotFound) return false;
        const Win32Error e = files.createProtectedDirectory(level);
        if (e == err::kSuccess) return true;
        if (e != err::kAlreadyExists) return false;
        attributes = files.attributes(level);  // made by someone else meanwhile: judge it as found
        if (!attributes.ok()) return false;
    }
    if (attributes.value & fileattr::kReparsePoint) {
        // Removing a link removes the link alone, not what it points at.
        if (files.removeDirectory(level) != err::kSuccess) return false;
        if (files.createProtectedDirectory(level) != err::kSuccess) return false;
        out.resetFolders.push_back(level);
        return true;
    }
    if (!(attributes.value & fileattr::kDirectory)) return false;
    const auto adminOnly = files.onlyAdministratorsCanWrite(level);
    if (!adminOnly.ok()) return false;
    if (adminOnly.value) return true;
    // First shut others out, so nothing new appears while it is emptied.
    if (files.protectDirectory(level) != err::kSuccess) return false;
    if (innermost) {
        removeFolderTree(files, level);
        if (files.createProtectedDirectory(level) != err::kSuccess) return false;  // something was left behind
    }
    out.resetFolders.push_back(level);
    return true;
}

}  // namespace

PreparedFolder prepareProtectedFolder(FileSystem& files, std::wstring_view base, std::wstring_view folder) {
    PreparedFolder out;
    const std::wstring root = trimmed(base);
    const std::wstring target = trimmed(folder);
    if (root.empty() || target.size() <= root.size() + 1 || target.compare(0, root.size(), root) != 0 ||
        target[root.size()] != L'\\')
        return out;
    std::size_t from = root.size() + 1;
    while (from <= target.size()) {
        std::size_t slash = target.find(L'\\', from);
        if (slash == std::wstring::npos) slash = target.size();
        if (slash == from) return out;  // an empty level ("\\")
        const std::wstring level = target.substr(0, slash);
        if (level.substr(from) == L"." || level.substr(from) == L"..") return out;
        if (!prepareLevel(files, level, slash == target.size(), out)) return out;
        from = slash + 1;
    }
    out.ready = true;
    return out;
}

}  // namespace pos

// Folders reached level by level through handles, and whole files written
// into place through them: the platform-neutral half of the one way the
// program changes the disk.
#include "platform/file_system.h"

#include "base/text.h"

namespace pos {

FolderAndName splitFolderAndName(std::wstring_view path) {
    const std::size_t slash = path.rfind(L'\\');
    if (slash == std::wstring_view::npos) return {{}, std::wstring(path)};
    std::wstring folder(path.substr(0, slash));
    if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
    return {std::move(folder), std::wstring(path.substr(slash + 1))};
}

Win32Error openFolderPath(FileSystem& files, std::wstring_view path, MissingLevels missing,
                          std::unique_ptr<OpenFolder>& out) {
    out.reset();
    std::wstring p(path);
    while (p.size() > 3 && p.back() == L'\\') p.pop_back();
    // The root: "C:\" or "\\server\share".
    std::size_t from = 0;
    std::wstring root;
    const bool drive = p.size() >= 2 && p[1] == L':' && ((p[0] | 0x20) >= L'a' && (p[0] | 0x20) <= L'z') &&
                       (p.size() == 2 || p[2] == L'\\');
    if (drive) {
        root = p.substr(0, 2) + L"\\";
        from = 3;
    } else if (p.size() > 2 && p[0] == L'\\' && p[1] == L'\\' && p[2] != L'?' && p[2] != L'.') {
        const std::size_t server = p.find(L'\\', 2);
        if (server == std::wstring::npos || server == 2) return err::kInvalidParameter;
        std::size_t share = p.find(L'\\', server + 1);
        if (share == server + 1) return err::kInvalidParameter;
        if (share == std::wstring::npos) share = p.size();
        root = p.substr(0, share);
        from = share + 1;
    } else {
        return err::kInvalidParameter;
    }
    std::unique_ptr<OpenFolder> folder;
    if (const Win32Error e = files.openFolder(root, folder)) return e;
    while (from < p.size()) {
        std::size_t end = p.find(L'\\', from);
        if (end == std::wstring::npos) end = p.size();
        const std::wstring name = p.substr(from, end - from);
        if (name.empty() || name == L"." || name == L"..") return err::kInvalidParameter;
        std::unique_ptr<OpenFolder> child;
        Win32Error e = folder->openFolder(name, child);
        if (e == err::kFileNotFound && missing == MissingLevels::Create) {
            e = folder->createFolder(name, FolderProtection::Inherited, child);
            // Made by someone else meanwhile: judged as found.
            if (e == err::kAlreadyExists) e = folder->openFolder(name, child);
        }
        if (e == err::kDirectoryName) return err::kPathNotFound;
        if (e != err::kSuccess) return e;
        folder = std::move(child);
        from = end + 1;
    }
    out = std::move(folder);
    return err::kSuccess;
}

namespace {

// "name.<unique>.tmp": the temporary name createNewFile gave a file of
// `name`, as a run cut before its commit leaves it.
bool isTemporaryOf(const FileEntry& entry, std::wstring_view name) {
    if (entry.directory || entry.link) return false;
    const std::wstring lower = toLowerAscii(entry.name);
    const std::wstring prefix = toLowerAscii(std::wstring(name)) + L".";
    constexpr std::wstring_view kSuffix = L".tmp";
    if (lower.size() <= prefix.size() + kSuffix.size() || lower.compare(0, prefix.size(), prefix) != 0 ||
        !lower.ends_with(kSuffix))
        return false;
    const std::wstring_view unique =
        std::wstring_view(lower).substr(prefix.size(), lower.size() - prefix.size() - kSuffix.size());
    return unique.size() <= 20 && unique.find(L'.') == std::wstring_view::npos;
}

// Files an earlier run left under a temporary name of `name`, when its cut
// fell between the file's creation and its commit: deleted through the
// folder's handle, and only in a folder only administrators can change, where
// nobody else can have put them. Anything that fails leaves them as they are.
void removeLeftoverTemporaries(OpenFolder& folder, std::wstring_view name) {
    const auto entries = folder.list();
    if (!entries.ok()) return;
    bool checked = false;
    for (const FileEntry& entry : entries.value) {
        if (!isTemporaryOf(entry, name)) continue;
        if (!checked) {
            const auto adminOnly = folder.onlyAdministratorsCanWrite();
            if (!adminOnly.ok() || !adminOnly.value) return;
            checked = true;
        }
        (void)folder.deleteEntry(entry.name);
    }
}

}  // namespace

Win32Error writeFileInPlace(OpenFolder& folder, std::wstring_view name, std::span<const std::uint8_t> bytes) {
    std::unique_ptr<NewFile> file;
    if (const Win32Error e = folder.createNewFile(name, file)) return e;
    if (const Win32Error e = file->write(bytes)) return e;  // the new file goes with its handle
    if (const Win32Error e = file->commit(name, true)) return e;
    removeLeftoverTemporaries(folder, name);
    return err::kSuccess;
}

}  // namespace pos

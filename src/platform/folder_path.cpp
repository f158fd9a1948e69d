// Folders reached level by level through handles, and whole files written
// into place through them: the platform-neutral half of the one way the
// program changes the disk.
#include "platform/file_system.h"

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

Win32Error writeFileInPlace(OpenFolder& folder, std::wstring_view name, std::span<const std::uint8_t> bytes) {
    std::unique_ptr<NewFile> file;
    if (const Win32Error e = folder.createNewFile(name, file)) return e;
    if (const Win32Error e = file->write(bytes)) return e;  // the new file goes with its handle
    return file->commit(name, true);
}

}  // namespace pos

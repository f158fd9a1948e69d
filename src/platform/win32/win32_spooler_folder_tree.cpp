/*
 * Backs folder-tree deletion with Win32 file calls. Each path is first rewritten by extendedPath
 * into the "\\?\" form, then passed to GetFileAttributesW, FindFirstFileExW/FindNextFileW,
 * DeleteFileW or RemoveDirectoryW. Any failure is reported as the GetLastError code.
 */
#include "platform/win32/win32_spooler_folder_tree.h"

#include "platform/win32/win32_handles.h"

namespace pos::win32 {

std::wstring Win32FolderTree::extendedPath(std::wstring_view path) {
    // A path that already carries the prefix is returned as it is, so the prefix is never doubled.
    if (path.rfind(L"\\\\?\\", 0) == 0) return std::wstring(path);
    // Only drive-absolute paths such as "C:\x" get the prefix. Relative forms like "C:x" or "x\y"
    // fall through unchanged.
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + std::wstring(path);
    // The two leading backslashes are dropped: "\\server\share" becomes "\\?\UNC\server\share".
    if (path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + std::wstring(path.substr(2));
    return std::wstring(path);
}

bool Win32FolderTree::isLink(std::wstring_view path) {
    const DWORD attributes = ::GetFileAttributesW(extendedPath(path).c_str());
    // A path whose attributes cannot be read counts as not a link, rather than as an error.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

Result<std::vector<FolderEntry>> Win32FolderTree::list(std::wstring_view folder) {
    using R = Result<std::vector<FolderEntry>>;
    const std::wstring pattern = extendedPath(folder) + L"\\*";
    WIN32_FIND_DATAW data{};
    UniqueFindHandle find(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
    if (!find) return R::failure(static_cast<Win32Error>(::GetLastError()));
    std::vector<FolderEntry> out;
    do {
        const std::wstring name = data.cFileName;
        // The self and parent entries are skipped so that a recursive walk never climbs back up.
        if (name == L"." || name == L"..") continue;
        // Both the directory flag and the reparse flag are kept, so the caller can tell linked
        // folders from real ones.
        out.push_back(FolderEntry{name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                  (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
    } while (::FindNextFileW(find.get(), &data));
    return R::success(std::move(out));
}

Win32Error Win32FolderTree::deleteFile(std::wstring_view path) {
    if (!::DeleteFileW(extendedPath(path).c_str())) return static_cast<Win32Error>(::GetLastError());
    return ERROR_SUCCESS;
}

Win32Error Win32FolderTree::removeDirectory(std::wstring_view path) {
    if (!::RemoveDirectoryW(extendedPath(path).c_str())) return static_cast<Win32Error>(::GetLastError());
    return ERROR_SUCCESS;
}

}  // namespace pos::win32

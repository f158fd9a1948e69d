// Files and folders: creating, writing, moving into place, enumerating and
// deleting; the system and program-files folders; WOW64 file-system
// redirection.
//
// Paths are absolute Windows paths ("C:\..."). Every call returns the Win32
// error of the failing system call (0 = success), so a failure names its
// own cause rather than whatever an earlier call left behind.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_error.h"

namespace pos {

// One entry of a folder listing (FindFirstFileW / FindNextFileW).
struct FileEntry {
    std::wstring name;   // without folder; "." and ".." included as the system lists them
    bool directory = false;
    std::uint64_t size = 0;
    bool link = false;   // a reparse point (junction, symbolic link), as the listing gives it
};

// WOW64 file-system redirection switched off for the calling thread while
// the object lives (Wow64DisableWow64FsRedirection); destroying it restores
// the previous state (Wow64RevertWow64FsRedirection). On a system without
// WOW64 the switch fails harmlessly and nothing is restored.
class RedirectionSuspension {
public:
    virtual ~RedirectionSuspension() = default;
    // Whether redirection was actually switched off.
    [[nodiscard]] virtual bool active() const noexcept = 0;
};

// A file held open for appending: every write goes to the file that was
// checked when it was opened, whatever happens to its path meanwhile.
class AppendFile {
public:
    virtual ~AppendFile() = default;
    // WriteFile at the end of the file; `prefixWhenEmpty` goes first while
    // the file is empty (a new text file's byte-order mark).
    [[nodiscard]] virtual Win32Error append(std::span<const std::uint8_t> bytes,
                                            std::span<const std::uint8_t> prefixWhenEmpty) = 0;
};

// A folder held open by a handle that was opened without following a link,
// for walks that delete: everything is listed, opened and deleted relative
// to the handle, so a folder swapped for a link after it was opened (or
// after it was listed) never leads the walk elsewhere.
class OpenFolder {
public:
    virtual ~OpenFolder() = default;
    // The entries, read through the handle (GetFileInformationByHandleEx),
    // without "." and "..".
    virtual Result<std::vector<FileEntry>> list() = 0;
    // Opens the subfolder of that name relative to this handle (NtOpenFile
    // with FILE_OPEN_REPARSE_POINT): err::kStoppedOnLink when it is a link,
    // 267 when it is a file.
    [[nodiscard]] virtual Win32Error openFolder(std::wstring_view name, std::unique_ptr<OpenFolder>& out) = 0;
    // Deletes the entry of that name relative to this handle: a file, an
    // empty folder, or a link itself, never what it points to. 145 for a
    // folder that is not empty.
    [[nodiscard]] virtual Win32Error deleteEntry(std::wstring_view name) = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // CreateDirectoryW for one level. 183 (already exists) when a file or
    // folder of that name exists, 3 when the parent is missing.
    [[nodiscard]] virtual Win32Error createDirectory(std::wstring_view path) = 0;
    // CreateFileW(GENERIC_WRITE, no sharing, CREATE_ALWAYS, normal), WriteFile
    // of the whole content, CloseHandle. An existing file is overwritten.
    [[nodiscard]] virtual Win32Error writeFile(std::wstring_view path, std::span<const std::uint8_t> bytes) = 0;
    // The whole content of a file (CreateFileW for reading, ReadFile).
    virtual Result<std::vector<std::uint8_t>> readFile(std::wstring_view path) = 0;
    // MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH): puts a
    // finished file in place of the target in one step.
    [[nodiscard]] virtual Win32Error replaceFile(std::wstring_view from, std::wstring_view to) = 0;
    // Opens a file to append to for as long as the object lives, creating
    // it when missing (CreateFileW with FILE_APPEND_DATA, OPEN_ALWAYS, others
    // may read, not following a link at the final component). The open file
    // must be the one asked for: not a reparse point, one hard link only,
    // and its final path (GetFinalPathNameByHandleW) the path given, so a
    // link anywhere on the way is caught; otherwise err::kStoppedOnLink, and
    // a file the call created elsewhere is deleted again.
    [[nodiscard]] virtual Win32Error openAppendFile(std::wstring_view path, std::unique_ptr<AppendFile>& file) = 0;
    // MoveFileExW without replacing: gives a file or folder another name in
    // the same volume. A link at `from` is renamed itself, never what it
    // points to. 183 when `to` exists.
    [[nodiscard]] virtual Win32Error renamePath(std::wstring_view from, std::wstring_view to) = 0;
    // DeleteFileW.
    [[nodiscard]] virtual Win32Error deleteFile(std::wstring_view path) = 0;
    // Opens a folder for a deleting walk (CreateFileW with
    // FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS):
    // err::kStoppedOnLink when the path's last level is a link, 267 for a
    // file.
    [[nodiscard]] virtual Win32Error openFolder(std::wstring_view path, std::unique_ptr<OpenFolder>& out) = 0;
    // RemoveDirectoryW (the folder must be empty).
    [[nodiscard]] virtual Win32Error removeDirectory(std::wstring_view path) = 0;
    // FindFirstFileW / FindNextFileW over a pattern such as "C:\dir\*.*" or
    // "C:\dir\*". 2 (or 3) when nothing matches or the folder is missing.
    virtual Result<std::vector<FileEntry>> findFiles(std::wstring_view pattern) = 0;
    // GetFileAttributesW: 2 or 3 when there is nothing at the path.
    virtual Result<std::uint32_t> attributes(std::wstring_view path) = 0;

    // GetSystemDirectoryW, without a trailing backslash.
    virtual Result<std::wstring> systemDirectory() = 0;
    // SHGetSpecialFolderPathW(CSIDL_PROGRAM_FILES, no create), without a
    // trailing backslash.
    virtual Result<std::wstring> programFilesFolder() = 0;
    // Switches WOW64 redirection off for this thread until the object goes.
    [[nodiscard]] virtual std::unique_ptr<RedirectionSuspension> suspendRedirection() = 0;

    // Folders that an elevated program runs tools from, which nobody without
    // administrator rights may have prepared. None of these follows a link
    // (reparse point): attributes() shows one with fileattr::kReparsePoint.
    //
    // CreateDirectoryW with a protected DACL (nothing inherited): full
    // control for Administrators and SYSTEM, read and execute for Users;
    // what is created inside inherits it. 183 when the path exists.
    [[nodiscard]] virtual Win32Error createProtectedDirectory(std::wstring_view path) = 0;
    // Whether the folder's owner and every entry of its DACL that allows
    // writing, deleting or changing its permissions are Administrators,
    // SYSTEM or the system's installer service. err::kStoppedOnLink for a
    // link, 267 for a file.
    virtual Result<bool> onlyAdministratorsCanWrite(std::wstring_view path) = 0;
};

namespace fileattr {
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kNormal = 0x80;
inline constexpr std::uint32_t kReparsePoint = 0x400;
}  // namespace fileattr


}  // namespace pos

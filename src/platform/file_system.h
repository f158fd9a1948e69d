// Files and folders: folders held by a checked handle and everything that
// changes the disk made through them (creating, writing, renaming into
// place, deleting); reading and listing; the system and program-files
// folders; WOW64 file-system redirection.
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
    // The whole content, read through the same handle (ReadFile at offsets),
    // so a reader never needs a second open that the writer's sharing or a
    // changed path could refuse or redirect.
    virtual Result<std::vector<std::uint8_t>> readAll() = 0;
};

// A file made by OpenFolder::createNewFile under a fresh name: written
// through its handle, then given its final name through the same handle.
// Destroyed before commit(), it is deleted through its handle.
class NewFile {
public:
    virtual ~NewFile() = default;
    // Its name in the folder now (the unique temporary name until commit).
    [[nodiscard]] virtual const std::wstring& name() const noexcept = 0;
    // WriteFile of the whole span after what was written before.
    [[nodiscard]] virtual Win32Error write(std::span<const std::uint8_t> bytes) = 0;
    // SetFileInformationByHandle(FileRenameInfo) with the folder's handle as
    // root: the file takes `name` in the same folder; with `replace` it takes
    // the place of a file of that name in one step (never of a folder: 5).
    // 183 without `replace` when the name is taken.
    [[nodiscard]] virtual Win32Error commit(std::wstring_view name, bool replace) = 0;
};

// Permissions of a folder made by OpenFolder::createFolder.
enum class FolderProtection {
    Inherited,            // what the folder above passes down
    AdministratorsUsersRead,  // protected DACL: Administrators and SYSTEM full control, Users read and execute
    AdministratorsOnly,   // protected DACL: Administrators and SYSTEM only (no entry for Users)
};

// How OpenFolder::openAppendFile treats the name.
enum class AppendOpen { OpenOrCreate, CreateNew };

// A folder held open by a handle that was opened without following a link
// and checked to be the folder asked for. Everything that changes the disk
// goes through one of these: entries are created, opened, renamed and
// deleted relative to the handle (NtCreateFile / NtOpenFile with it as
// root, never following a link at the name), so a folder on the way swapped
// for a link after it was opened never leads a call elsewhere.
class OpenFolder {
public:
    virtual ~OpenFolder() = default;
    // The path it was opened and checked as (no trailing backslash but for
    // a drive's root); what log lines and file names are built from.
    [[nodiscard]] virtual const std::wstring& path() const noexcept = 0;
    // The entries, read through the handle (GetFileInformationByHandleEx),
    // without "." and "..".
    virtual Result<std::vector<FileEntry>> list() = 0;
    // Opens the subfolder of that name relative to this handle (NtOpenFile
    // with FILE_OPEN_REPARSE_POINT): err::kStoppedOnLink when it is a link,
    // 267 when it is a file, 2 when missing.
    [[nodiscard]] virtual Win32Error openFolder(std::wstring_view name, std::unique_ptr<OpenFolder>& out) = 0;
    // Makes a new subfolder (NtCreateFile, FILE_CREATE) and opens it: 183
    // when anything of that name exists (nothing is opened then).
    [[nodiscard]] virtual Win32Error createFolder(std::wstring_view name, FolderProtection protection,
                                                  std::unique_ptr<OpenFolder>& out) = 0;
    // A new file (CREATE_NEW, no link followed, one link only) under a name
    // never used before: `stem` + "." + a unique part + ".tmp". A name
    // that is taken, whatever is there, is left alone and another tried.
    [[nodiscard]] virtual Win32Error createNewFile(std::wstring_view stem, std::unique_ptr<NewFile>& out) = 0;
    // Opens a file of this folder to append to, not following a link at its
    // name (FILE_APPEND_DATA | read, others may read): a link, a folder or
    // a file with a second hard link is refused with err::kStoppedOnLink
    // (a file this call created is deleted again through its handle); 32
    // when another process holds it without sharing; with CreateNew, 80
    // when the name is taken.
    [[nodiscard]] virtual Win32Error openAppendFile(std::wstring_view name, AppendOpen how,
                                                    std::unique_ptr<AppendFile>& out) = 0;
    // Gives an entry of this folder another name in it (FileRenameInfo on a
    // handle opened without following a link: a link is renamed itself).
    // 183 when `to` exists.
    [[nodiscard]] virtual Win32Error renameEntry(std::wstring_view from, std::wstring_view to) = 0;
    // Deletes the entry of that name relative to this handle (FileDisposition-
    // Info): a file, an empty folder, or a link itself, never what it points
    // to. 145 for a folder that is not empty.
    [[nodiscard]] virtual Win32Error deleteEntry(std::wstring_view name) = 0;
    // Whether this folder's owner and every entry of its DACL that allows
    // writing, deleting or changing its permissions are Administrators,
    // SYSTEM or the system's installer service (read through the handle).
    virtual Result<bool> onlyAdministratorsCanWrite() = 0;
};

// The file system as the program uses it. Nothing here changes the disk by
// a full path: every change goes through an OpenFolder.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens a folder (CreateFileW with FILE_FLAG_OPEN_REPARSE_POINT |
    // FILE_FLAG_BACKUP_SEMANTICS) and checks it: a real folder, not a link
    // (err::kStoppedOnLink), not a file (267), and its final path
    // (GetFinalPathNameByHandleW) the path given, so a link anywhere on the
    // way is caught too (err::kStoppedOnLink). A drive's root ("C:") or a
    // share's ("\\server\share") may be opened.
    [[nodiscard]] virtual Win32Error openFolder(std::wstring_view path, std::unique_ptr<OpenFolder>& out) = 0;
    // The whole content of a file (CreateFileW for reading, ReadFile).
    virtual Result<std::vector<std::uint8_t>> readFile(std::wstring_view path) = 0;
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
};

// Opens a full path's folder level by level from its drive's or share's
// root (FileSystem::openFolder, then OpenFolder::openFolder), creating a
// missing level with `missing` when it is given: a link at any level stops
// it (err::kStoppedOnLink), a file 267 (reported as 3). 87 for a path that
// is not "C:\..." or "\\server\share\...".
enum class MissingLevels { Fail, Create };
[[nodiscard]] Win32Error openFolderPath(FileSystem& files, std::wstring_view path, MissingLevels missing,
                                        std::unique_ptr<OpenFolder>& out);

// "C:\a\b.zip" -> {"C:\a", "b.zip"}; "C:\b.zip" -> {"C:\", "b.zip"}.
struct FolderAndName {
    std::wstring folder;
    std::wstring name;
};
[[nodiscard]] FolderAndName splitFolderAndName(std::wstring_view path);

// Writes a whole file into the folder: a new file under a unique name,
// written, then renamed over `name` (replacing a file there) through its
// handle. A failure leaves what was at `name` as it was and no file behind.
[[nodiscard]] Win32Error writeFileInPlace(OpenFolder& folder, std::wstring_view name,
                                          std::span<const std::uint8_t> bytes);

namespace fileattr {
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kNormal = 0x80;
inline constexpr std::uint32_t kReparsePoint = 0x400;
}  // namespace fileattr


}  // namespace pos

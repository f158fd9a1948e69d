// The real Windows FileSystem service (kernel32 and ntdll file calls,
// shell32's program-files folder, WOW64 redirection).
#pragma once

#include <cstdint>
#include <span>

#include "platform/file_system.h"

namespace pos::win32 {

// The "\\?\" form of a plain absolute path, so that paths longer than
// MAX_PATH work: "C:\x" -> "\\?\C:\x", "\\server\share" ->
// "\\?\UNC\server\share". Relative paths and paths with "/", "." or ".."
// stay as they are (the form would turn off their normalisation).
[[nodiscard]] std::wstring extendedPath(std::wstring_view path);

// Every path the file system takes goes through extendedPath. Nothing here
// changes the disk by a path: openFolder gives the folder handles that do
// (win32_folder_walk.cpp, win32_file_append.cpp, win32_folder_security.cpp).
class Win32FileSystem final : public FileSystem {
public:
    Win32Error openFolder(std::wstring_view path, std::unique_ptr<OpenFolder>& out) override;
    Result<std::vector<std::uint8_t>> readFile(std::wstring_view path) override;
    Result<std::vector<FileEntry>> findFiles(std::wstring_view pattern) override;
    Result<std::uint32_t> attributes(std::wstring_view path) override;
    Result<std::wstring> systemDirectory() override;
    Result<std::wstring> programFilesFolder() override;
    // Redirection is per thread: the object must die on the thread that made it.
    std::unique_ptr<RedirectionSuspension> suspendRedirection() override;
};

// The pieces the folder handles share (not for use outside this folder).
namespace files {

// GetLastError, never 0 after a call that reported failure.
[[nodiscard]] Win32Error lastErrorOr(Win32Error fallback);
// WriteFile of the whole span, in chunks of at most 1 MiB.
[[nodiscard]] Win32Error writeAll(void* file, std::span<const std::uint8_t> bytes);
// The path the system resolved an open handle to, every link followed, in
// its plain form ("C:\x", "\\server\share\x").
[[nodiscard]] Result<std::wstring> finalPath(void* handle);
// Whether a final path is the path asked for (case-blind; short names of
// the path asked for written out).
[[nodiscard]] bool isPathAsked(const std::wstring& resolved, const std::wstring& asked);
// NtCreateFile of `name` relative to the folder handle, never following a
// link at the name (FILE_OPEN_REPARSE_POINT, synchronous); `descriptor` is
// the new entry's security descriptor or null. The NT status becomes its
// Win32 error.
[[nodiscard]] Win32Error ntCreateRelative(void* folder, std::wstring_view name, std::uint32_t access,
                                          std::uint32_t share, std::uint32_t disposition, std::uint32_t options,
                                          void* descriptor, void*& handle);
// Opens a file of a folder to append to (see OpenFolder::openAppendFile).
[[nodiscard]] Win32Error openAppendRelative(void* folder, std::wstring_view name, AppendOpen how,
                                            std::unique_ptr<AppendFile>& out);
// The security descriptor a folder is made with (LocalFree it); null for
// FolderProtection::Inherited or on failure.
[[nodiscard]] void* folderDescriptor(FolderProtection protection);
// Whether only administrators may change the folder behind the handle
// (opened with READ_CONTROL).
[[nodiscard]] Result<bool> onlyAdministratorsCanWrite(void* folder);

}  // namespace files

}  // namespace pos::win32

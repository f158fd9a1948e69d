// The real Windows FileSystem service (kernel32 file calls, shell32's
// program-files folder, WOW64 redirection).
#pragma once

#include "platform/file_system.h"

namespace pos::win32 {

// The "\\?\" form of a plain absolute path, so that paths longer than
// MAX_PATH work: "C:\x" -> "\\?\C:\x", "\\server\share" ->
// "\\?\UNC\server\share". Relative paths and paths with "/", "." or ".."
// stay as they are (the form would turn off their normalisation).
[[nodiscard]] std::wstring extendedPath(std::wstring_view path);

// Every path the file system takes goes through extendedPath.
class Win32FileSystem final : public FileSystem {
public:
    Win32Error createDirectory(std::wstring_view path) override;
    Win32Error writeFile(std::wstring_view path, std::span<const std::uint8_t> bytes) override;
    Result<std::vector<std::uint8_t>> readFile(std::wstring_view path) override;
    Win32Error replaceFile(std::wstring_view from, std::wstring_view to) override;
    Win32Error openAppendFile(std::wstring_view path, std::unique_ptr<AppendFile>& file) override;
    Win32Error renamePath(std::wstring_view from, std::wstring_view to) override;
    Win32Error deleteFile(std::wstring_view path) override;
    Win32Error openFolder(std::wstring_view path, std::unique_ptr<OpenFolder>& out) override;
    Win32Error removeDirectory(std::wstring_view path) override;
    Result<std::vector<FileEntry>> findFiles(std::wstring_view pattern) override;
    Result<std::uint32_t> attributes(std::wstring_view path) override;
    Result<std::wstring> systemDirectory() override;
    Result<std::wstring> programFilesFolder() override;
    // Redirection is per thread: the object must die on the thread that made it.
    std::unique_ptr<RedirectionSuspension> suspendRedirection() override;
    // In win32_folder_security.cpp.
    Win32Error createProtectedDirectory(std::wstring_view path) override;
    Result<bool> onlyAdministratorsCanWrite(std::wstring_view path) override;
};

}  // namespace pos::win32

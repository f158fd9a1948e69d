// The folder walk of deleteFolderTree over the platform's FileSystem.
#pragma once

#include "platform/file_system.h"
#include "spooler/folder_tree.h"

namespace pos {

class FileSystemFolderTree final : public FolderTreeAccess {
public:
    explicit FileSystemFolderTree(FileSystem& files) : files_(files) {}
    bool isLink(std::wstring_view path) override;
    Result<std::vector<FolderEntry>> list(std::wstring_view folder) override;
    Win32Error deleteFile(std::wstring_view path) override;
    Win32Error removeDirectory(std::wstring_view path) override;

private:
    FileSystem& files_;
};

// deleteFolderTree on the platform's files.
void removeFolderTree(FileSystem& files, std::wstring_view folder) noexcept;

}  // namespace pos

// Copies single files of the resource archive onto the disk: into a folder
// (the driver directory, the plug-and-play package folder) or into the
// system directory.
//
// A file is written beside its target under a new unique name and then
// renamed into place through its handle (writeFileInPlace), inside a folder
// held open by a checked handle, so a copy that fails half way leaves the
// earlier file intact and no truncated one, and nothing goes elsewhere. Every failure returns the error of its cause: 2 for
// an entry the archive lacks (or no archive), 223 for an entry over 4 MiB,
// 13 for an empty or damaged one, 23 for a checksum error, or the file
// system's own error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "formats/resources/resource_manager.h"

namespace pos {

// The largest archive entry that is copied (4 MiB).
inline constexpr std::size_t kMaxArchiveFileSize = 4u * 1024u * 1024u;

// Copies the archive file `path` (backslashes) into `targetFolder` under its
// own file name, and appends that name to `names` (the driver's
// dependent-file list) whether or not the copy succeeds. A path without a
// backslash fails with 87 and appends nothing. `scratch` holds the unpacked
// bytes; reusing it across calls keeps one buffer.
[[nodiscard]] Win32Error copyArchiveFile(const tk::ResourceManager& resources, OpenFolder& targetFolder,
                                         std::wstring_view path, std::vector<std::wstring>& names,
                                         std::vector<std::uint8_t>& scratch);

// Whether the archive holds a file at `path` (backslashes).
[[nodiscard]] bool archiveHasFile(const tk::ResourceManager& resources, std::wstring_view path);

// Copies the archive file `path` into the system directory (its real one:
// WOW64 redirection is off for the copy and restored on every way out).
[[nodiscard]] Win32Error copyArchiveFileToSystemDir(const tk::ResourceManager& resources, FileSystem& files,
                                                    std::wstring_view path);

}  // namespace pos

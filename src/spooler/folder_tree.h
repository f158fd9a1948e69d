// Deleting a folder with everything below it, by handle: each folder is
// opened without following a link and refused when it is one; its entries
// are listed, opened and deleted relative to that handle. A link met on the
// way (or swapped in after the listing) is deleted as a link and never
// entered, so the walk never deletes anything outside the folder it was
// given, whatever someone changes while it runs.
#pragma once

#include <string_view>

#include "platform/file_system.h"

namespace pos {

// Deletes every file and folder below `folder`, then the folder itself.
// Failures (a file in use, a read-only file) are not reported: the walk goes
// on, and the folder stays when something in it could not be deleted. A
// folder that does not exist changes nothing; a folder given as a link loses
// the link only.
// The folder above is opened first (FileSystem::openFolder, checked by its
// final path), and the walk starts from its handle.
void deleteFolderTree(FileSystem& files, std::wstring_view folder) noexcept;
// The same for the entry `name` of a folder already held.
void deleteFolderTree(OpenFolder& parent, std::wstring_view name) noexcept;

}  // namespace pos

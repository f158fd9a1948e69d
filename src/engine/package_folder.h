// A folder of the installer's own that it fills and then runs programs from
// (or writes its log to) with administrator rights. Nobody without those
// rights may have prepared it.
//
// The folder's levels below the base are the maker's folder, which other
// software of the maker may share, and then the installer's own folder. A
// missing level is created with a DACL that lets only administrators and
// SYSTEM write. An existing maker's folder is used as it is: never emptied,
// never re-permissioned; a link there stops the preparation. The
// installer's own folder, when found as a link, a file, or a folder others
// could change, is moved aside under a time-stamped name with its content
// untouched, and a fresh protected folder is made in its place; when it
// cannot be moved aside, the preparation fails and nothing is used.
//
// Every level is reached through the handle of the level above (the base
// opened and checked by its final path), and everything made, renamed or
// deleted is made, renamed or deleted through those handles: a level
// swapped for a link while the preparation runs never leads it elsewhere.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace pos {

struct PreparedFolder {
    bool ready = false;
    Win32Error error = err::kSuccess;  // why it is not ready
    // Where found folders were moved aside to, for the log.
    std::vector<std::wstring> movedAside;
    // A level above the installer's own folder that was found unusable (a
    // link, a file, or one that others could change), when that is why it
    // is not ready.
    std::wstring refusedLevel;
    // The folder, held open, when ready.
    std::unique_ptr<OpenFolder> folder;
};

// Whether the maker's folder must itself be one only administrators can
// change: so for a folder programs are run from, where whoever may rename
// entries of the folder above could swap the whole folder for their own.
// A log file, written through a handle checked after opening, does not need
// it.
enum class SharedLevels { AsFound, AdministratorsOnly };

// `folder` lies below `base` ("C:\Program Files" or a drive "C:"); a
// trailing backslash on either is allowed. The base itself is taken as is.
// The installer's own folder is made with `own` (the package folder lets
// Users read it; the log folder does not).
[[nodiscard]] PreparedFolder prepareProtectedFolder(FileSystem& files, Clock& clock, std::wstring_view base,
                                                    std::wstring_view folder, SharedLevels shared,
                                                    FolderProtection own = FolderProtection::AdministratorsUsersRead);

// "C:\x\PosPrinterSetup.moved-20261213-071042": the name a found folder is
// moved aside to.
[[nodiscard]] std::wstring movedAsideName(std::wstring_view path, const LocalTime& time, int attempt);

}  // namespace pos

// The process's DLL search, restricted before anything else runs (the entry
// function's first call). Free of the Windows headers so that the entry
// file needs none.
#pragma once

namespace pos::win32 {

// SetDefaultDllDirectories(system directory only) where kernel32 has it;
// else SetDllDirectoryW(L""), which at least takes the current folder out
// of the search.
void restrictDllSearch();

}  // namespace pos::win32

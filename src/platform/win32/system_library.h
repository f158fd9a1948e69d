// The system's own DLLs, loaded from the system directory and nowhere else.
//
// The installer runs elevated from whatever folder it was saved to; a DLL
// found by name in that folder (or in the current folder, or on the search
// path) would run with the installer's rights. So the process restricts its
// DLL search before anything else, and every DLL it loads at run time comes
// through loadSystemLibrary. DLLs that the system does not always take from
// its own folder are not imported statically: they are delay-loaded, and
// the delay-load hook of this file loads them through loadSystemLibrary too.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32/dll_search.h"
#include "platform/win32/windows_api.h"

namespace pos::win32 {

// LOAD_LIBRARY_SEARCH_SYSTEM32 (libloaderapi.h, Windows 8 and Windows 7
// with the DLL search update).
inline constexpr DWORD kSearchSystem32 = 0x00000800;

// Whether LoadLibraryExW understands the LOAD_LIBRARY_SEARCH_* flags: the
// same update that brings them brings AddDllDirectory.
[[nodiscard]] bool searchFlagsSupported();

// What LoadLibraryExW is given for a system DLL: its plain name with
// kSearchSystem32 where the flags are understood, else its full path in
// the system directory with no flags. Empty path when the name is not a
// plain file name or the system directory is unknown.
struct SystemLibraryLoad {
    std::wstring path;
    DWORD flags = 0;
};
[[nodiscard]] SystemLibraryLoad systemLibraryLoad(std::wstring_view fileName, bool flagsSupported,
                                                  std::wstring_view systemDirectory);

// Loads a system DLL ("winspool.drv") from the system directory. Null with
// the last error set when it cannot be loaded.
[[nodiscard]] HMODULE loadSystemLibrary(std::wstring_view fileName);

// GetProcAddress cast to the function type.
template <class Fn>
Fn procAddress(HMODULE module, const char* nameOrOrdinal) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, nameOrOrdinal)));
}

}  // namespace pos::win32

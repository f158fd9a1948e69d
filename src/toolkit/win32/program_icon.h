// The program's icon (resource 1 of RT_GROUP_ICON in the program file, see
// cmake/ProductResources.cmake) for the toolkit's windows: the class icons,
// and the big and small icon of a top-level window at its own DPI. A program
// file without that resource (the test programs) gets the system's default.
#pragma once

#include "platform/win32/windows_api.h"

namespace pos::tk::win32 {

inline constexpr int kProgramIconId = 1;

// The icon drawn for `size` pixels, loaded once and kept for the process;
// null when the program file has none.
HICON programIcon(int size);

// Sets the window's big and small icon (WM_SETICON) at the window's DPI.
void setProgramIcons(HWND window);

}  // namespace pos::tk::win32

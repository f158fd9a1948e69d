// The one way in to GDI+ for the Win32 backend: the Windows headers with
// NOMINMAX, plus the min/max that the GDI+ headers expect.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/win32/windows_api.h"

#include <objidl.h>

namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

namespace pos::tk::win32 {

// Starts GDI+ once for the process (on first use) and keeps it until exit.
void ensureGdiplus();

// ARGB as the toolkit stores it is GDI+'s Color value.
inline Gdiplus::Color toColor(std::uint32_t argb) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb)); }

}  // namespace pos::tk::win32

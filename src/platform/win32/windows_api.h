// The one way in to the Windows headers, for the platform layer and for the
// toolkit's Win32 backend (which sees it through pos_system_library).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

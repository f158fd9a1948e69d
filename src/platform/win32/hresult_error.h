// The one place an HRESULT becomes a Win32 error code: the calls of this
// layer that answer with an HRESULT hand the layers above a Win32Error.
#pragma once

#include "platform/win32/windows_api.h"
#include "platform/win32_error.h"

namespace pos::win32 {

// A code of the Win32 facility as the Win32 code it wraps; any other
// failure as `otherwise`.
[[nodiscard]] inline Win32Error win32ErrorOfHresult(HRESULT result, Win32Error otherwise) noexcept {
    return HRESULT_FACILITY(result) == FACILITY_WIN32 ? static_cast<Win32Error>(HRESULT_CODE(result)) : otherwise;
}

}  // namespace pos::win32

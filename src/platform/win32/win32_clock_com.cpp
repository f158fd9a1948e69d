/*
 * Adapts the Win32 clock and COM/OLE start-up calls to the platform interfaces, each method a
 * direct pass-through to one API call.
 */
#include <objbase.h>
#include <ole2.h>

#include "platform/win32/win32_basic_services.h"
#include "platform/win32/windows_api.h"

namespace pos::win32 {

std::uint32_t Win32Clock::tickCount() noexcept { return ::GetTickCount(); }

void Win32Clock::sleep(std::uint32_t milliseconds) noexcept { ::Sleep(milliseconds); }

LocalTime Win32Clock::localTime() noexcept {
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    // The day of week sits between month and day, following the SYSTEMTIME order.
    return LocalTime{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

// SUCCEEDED covers both S_OK and S_FALSE, so a thread already initialised also reports true.
bool Win32ComRuntime::coInitialize() noexcept { return SUCCEEDED(::CoInitialize(nullptr)); }
void Win32ComRuntime::oleInitialize() noexcept { (void)::OleInitialize(nullptr); }
void Win32ComRuntime::oleUninitialize() noexcept { ::OleUninitialize(); }
void Win32ComRuntime::coUninitialize() noexcept { ::CoUninitialize(); }

}  // namespace pos::win32

/*
 * Answers system queries with single Win32 calls: the native and the process-view processor
 * architecture, WOW64 status, OS version, the user's UI language, and debugger output. Where the
 * underlying call can fail, the result is std::nullopt.
 */
#include "platform/win32/win32_basic_services.h"
#include "platform/win32/windows_api.h"

namespace pos::win32 {

std::uint16_t Win32SystemInfo::nativeProcessorArchitecture() noexcept {
    SYSTEM_INFO info{};
    ::GetNativeSystemInfo(&info);
    // For a 32-bit process on 64-bit Windows, this reports the machine's architecture, whereas
    // GetSystemInfo below reports the emulated one.
    return info.wProcessorArchitecture;
}

std::uint16_t Win32SystemInfo::processorArchitecture() noexcept {
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return info.wProcessorArchitecture;
}

std::optional<bool> Win32SystemInfo::isWow64Process() noexcept {
    BOOL wow64 = FALSE;
    if (!::IsWow64Process(::GetCurrentProcess(), &wow64)) return std::nullopt;
    return wow64 != FALSE;
}

std::optional<OsVersion> Win32SystemInfo::version() noexcept {
    OSVERSIONINFOEXW info{};
    // The size must be set before the call so that the extended struct is filled in.
    info.dwOSVersionInfoSize = sizeof(info);  // 284 bytes
    static_assert(sizeof(OSVERSIONINFOEXW) == 284);
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    // The cast passes the extended struct where the basic form is declared; the size set above
    // tells the call which one it got.
    if (!::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) return std::nullopt;
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    return OsVersion{info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber, info.szCSDVersion};
}

std::uint16_t Win32SystemInfo::userDefaultUiLanguage() noexcept { return ::GetUserDefaultUILanguage(); }

void Win32SystemInfo::debugOutput(std::wstring_view text) noexcept {
    // The copy supplies the terminating zero that OutputDebugStringW needs.
    const std::wstring s(text);
    ::OutputDebugStringW(s.c_str());
}

}  // namespace pos::win32

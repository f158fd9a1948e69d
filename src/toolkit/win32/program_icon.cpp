#include "toolkit/win32/program_icon.h"

#include <map>
#include <mutex>

namespace pos::tk::win32 {
namespace {

// GetSystemMetricsForDpi and GetDpiForWindow exist from Windows 10 1607;
// older systems use the system metrics.
int metricForWindow(HWND window, int index) {
    static const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    using DpiForWindow = UINT(WINAPI*)(HWND);
    using MetricsForDpi = int(WINAPI*)(int, UINT);
    static const auto dpiForWindow =
        reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(::GetProcAddress(user32, "GetDpiForWindow")));
    static const auto metricsForDpi =
        reinterpret_cast<MetricsForDpi>(reinterpret_cast<void*>(::GetProcAddress(user32, "GetSystemMetricsForDpi")));
    if (dpiForWindow && metricsForDpi && window)
        if (const UINT dpi = dpiForWindow(window)) return metricsForDpi(index, dpi);
    return ::GetSystemMetrics(index);
}

}  // namespace

HICON programIcon(int size) {
    static std::mutex mutex;
    static std::map<int, HICON> icons;  // never destroyed: windows may show them until the process ends
    std::lock_guard lock(mutex);
    if (const auto found = icons.find(size); found != icons.end()) return found->second;
    // The group's image nearest the size, scaled by the system when none fits.
    auto* icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconId),
                                                 IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    icons.emplace(size, icon);
    return icon;
}

void setProgramIcons(HWND window) {
    if (HICON big = programIcon(metricForWindow(window, SM_CXICON)))
        ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (HICON small = programIcon(metricForWindow(window, SM_CXSMICON)))
        ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

}  // namespace pos::tk::win32

#include "platform/win32/system_library.h"
#include "toolkit/win32/gdiplus_api.h"
#include "toolkit/win32/win32_native_window.h"

#include <commctrl.h>

#include <mutex>

namespace pos::tk::win32 {

void ensureProcessSetup() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Per-monitor DPI where the system has it (Windows 10), else system DPI.
        // The product's manifest declares this already (the calls then change
        // nothing); programs without that manifest, such as the tests, get it here.
        HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
        using SetContext = BOOL(WINAPI*)(HANDLE);
        auto setContext = reinterpret_cast<SetContext>(
            reinterpret_cast<void*>(::GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
        if (!setContext || !setContext(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)))) {
            using SetAware = BOOL(WINAPI*)();
            auto setAware = reinterpret_cast<SetAware>(reinterpret_cast<void*>(::GetProcAddress(user32, "SetProcessDPIAware")));
            if (setAware) setAware();
        }
        ensureGdiplus();
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&icc);
        if (!pos::win32::loadSystemLibrary(L"msftedit.dll")) (void)pos::win32::loadSystemLibrary(L"riched20.dll");
    });
}

}  // namespace pos::tk::win32

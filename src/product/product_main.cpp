// The installer's process entry on Windows: the real platform, the Win32
// toolkit and the entry function.
#include "app/entry.h"
#include "platform/win32/dll_search.h"
#include "platform/win32/win32_platform.h"
#include "toolkit/win32/plain_main_window.h"
#include "toolkit/win32/win32_toolkit.h"

extern "C" int __stdcall wWinMain(void* instance, void* /*previous*/, wchar_t* /*commandLine*/, int /*show*/) {
    // Before any DLL is loaded: nothing from the exe's own or the current
    // folder, which a user without rights may have filled.
    pos::win32::restrictDllSearch();
    static pos::win32::Win32Platform platform;
    static pos::tk::Win32Toolkit toolkit;
    pos::EntryServices services{platform.platform(), toolkit,
                                [instance] { return pos::tk::makePlainMainWindow(instance); }};
    return pos::runInstaller(services, instance);
}

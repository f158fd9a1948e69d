// The installer's process entry on Windows: the real platform, the Win32
// toolkit, the wizard's main window and the entry function.
#include "app/app_context.h"
#include "app/entry.h"
#include "platform/win32/win32_platform.h"
#include "toolkit/win32/win32_toolkit.h"
#include "ui/main_window/wizard_main_window.h"

extern "C" int __stdcall wWinMain(void* instance, void* /*previous*/, wchar_t* /*commandLine*/, int /*show*/) {
    static pos::win32::Win32Platform platform;
    static pos::tk::Win32Toolkit toolkit;
    pos::EntryServices services{platform.platform(), toolkit, [] {
        return pos::makeWizardMainWindow(pos::AppContext::instance(), toolkit.messageBoxes());
    }};
    return pos::runInstaller(services, instance);
}

// The installer's process entry on Windows: the real platform, the Win32
// toolkit, the wizard's main window and the entry function.
#include "app/app_context.h"
#include "app/entry.h"
#include "cli/command_entry.h"
#include "platform/win32/dll_search.h"
#include "platform/win32/win32_platform.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/win32_toolkit.h"
#include "ui/main_window/wizard_main_window.h"
#include "ui/popups/progress_wnd.h"
#include "ui/window_messages.h"

extern "C" int __stdcall wWinMain(void* instance, void* /*previous*/, wchar_t* commandLine, int /*show*/) {
    // Before any DLL is loaded: nothing from the exe's own or the current
    // folder, which a user without rights may have filled.
    pos::win32::restrictDllSearch();
    // The platform, the toolkit and the context live until the process
    // ends; the entry functions return only after their jobs have ended.
    pos::tk::installWindowBackend(pos::tk::win32::windowBackend());
    auto& platform = *new pos::win32::Win32Platform;
    auto& toolkit = *new pos::tk::Win32Toolkit;
    auto& context = *new pos::AppContext(pos::AppServices{platform.platform(), toolkit.resources(), pos::kWindowMessageView});
    pos::EntryServices services{platform.platform(), toolkit, [&toolkit, &context] {
        return pos::makeWizardMainWindow(context, toolkit.messageBoxes());
    }, context};
    // Switches run the command line's unattended install instead of the
    // wizard; one that is not quiet shows its job in the progress window.
    const int code = commandLine && pos::cli::hasArguments(commandLine)
                         ? pos::cli::runCommandLine(services, instance, commandLine,
                                                    [&toolkit](pos::AppContext& app) {
                                                        return pos::makeProgressWindow(app, toolkit.messageBoxes());
                                                    })
                         : pos::runInstaller(services, instance);
    // Every job has ended before the entry functions return.
    return code;
}

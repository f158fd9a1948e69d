// The program's start and end: COM and OLE, the toolkit and its archive, the
// model catalog, the languages, the main window and the message loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/platform.h"
#include "toolkit/toolkit_process.h"

namespace pos {

class AppContext;

// The main window as the entry function drives it.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;
    virtual void create(std::wstring_view windowName, std::uint32_t style, std::uint32_t exStyle, int x, int y,
                        int width, int height) = 0;
    virtual void centerWindow() = 0;
};

inline constexpr std::uint32_t kWsOverlappedWindow = 0x00CF0000;
inline constexpr std::uint32_t kWsVisible = 0x10000000;
inline constexpr int kResourceArchiveId = 129;
inline constexpr wchar_t kResourceArchiveType[] = L"ZIPRES";

struct EntryServices {
    Platform& platform;
    tk::Toolkit& toolkit;
    std::function<std::unique_ptr<MainWindowHost>()> makeMainWindow;
    // The context the entry builds on the same platform and toolkit.
    AppContext& context;
};

// Opens the archive held in the program's resource and reads its resource
// map. A missing, empty or unreadable resource is skipped: start-up goes on
// and the windows find no layouts. Returns whether an archive was opened.
bool openResourceArchive(ModuleResources& module, tk::Toolkit& toolkit);

// How much of COM a process start brings up: the wizard needs COM and OLE;
// a command that starts outside programs needs COM; a list needs neither
// (and starts faster without).
enum class ComUse { None, Com, ComAndOle };

// What the wizard and the command line both start with: COM (and OLE) as
// asked, the toolkit's instance and archive, the context's languages. Null
// when COM does not start.
AppContext* startProcess(EntryServices& services, void* instanceHandle, ComUse com = ComUse::ComAndOle);
// Shuts the toolkit and what startProcess brought up of COM down again.
void endProcess(EntryServices& services, ComUse com = ComUse::ComAndOle);

// The exit code of a wizard that did not start because another install
// runs (ERROR_INSTALL_ALREADY_RUNNING).
inline constexpr int kAnotherInstallRunning = 1618;
// The exit code of a wizard that could not take the install lock for any
// other reason (ERROR_INSTALL_FAILURE).
inline constexpr int kStartFailed = 1603;

// The entry function: returns the process exit code (0; 1618 after telling
// the user when another install holds the install lock; 1603 after telling
// why when the lock could not be taken otherwise). It returns only
// after every job of the context has ended: the window does not close under
// a running install, and the workers of popups are stopped and joined.
int runInstaller(EntryServices& services, void* instanceHandle);

}  // namespace pos

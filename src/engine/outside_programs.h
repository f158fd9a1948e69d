// Folder creation and the outside programs of the plug-and-play path:
// certutil, the print UI's driver install and the device console tool.
// The command lines are fixed character for character after the program,
// which is always named by its full path.
#pragma once

#include <string>
#include <string_view>

#include "base/install_log.h"
#include "platform/file_system.h"
#include "platform/owner_window.h"
#include "platform/shell.h"

namespace pos {

namespace commands {
inline constexpr std::wstring_view kCertUtil = L"certutil.exe";
inline constexpr std::wstring_view kAddStore = L"-addstore \"TrustedPublisher\" \"%s\"";
inline constexpr std::wstring_view kRunDll = L"rundll32.exe";
inline constexpr std::wstring_view kPrintUiInstall = L"printui.dll, PrintUIEntry /ia /m \"%s\" /f \"%s\"";
inline constexpr std::wstring_view kPrintUiQuiet = L" /q";
inline constexpr std::wstring_view kDevconInstall = L" install \"%s\" \"%s\" ";
inline constexpr std::wstring_view kDevconRemove = L" /r remove  \"%s\" ";
}  // namespace commands

// Fills the "%s" of a command format in order with the arguments; the
// arguments themselves are never read as a format.
[[nodiscard]] std::wstring fillCommand(std::wstring_view format, std::initializer_list<std::wstring_view> args);

// Creates a folder and every missing parent, one level at a time through the
// handle of the level above (openFolderPath); a level that exists counts as
// created, a link on the way fails. 0, or -1 when a level can't be created.
[[nodiscard]] int createFolderPath(FileSystem& files, std::wstring_view path);

// How long the install waits for an outside program. A driver install
// through the print UI can take minutes on a slow machine; one that takes
// longer hangs, and the install stops waiting for it (it is not killed).
inline constexpr std::uint32_t kOutsideProgramLimitMs = 10u * 60u * 1000u;

// What became of a program started and waited for.
struct ProgramRun {
    // 0: it ran to its end (or the shell handed back no process to wait
    // for). Otherwise the start's error, err::kWaitTimeout when it still ran
    // at the limit, or the wait's own error.
    Win32Error error = err::kSuccess;
    // It was started but not seen to end (the limit passed or the wait
    // failed): it may still use its files, which must stay.
    bool mayStillRun = false;
};

// ShellExecuteExW ("open", keeping the process handle, no error box of the
// shell's own: a failed start in a run nobody watches must not wait for a
// click) of a program given by its full path, in the system directory as
// working folder, then waits for the process (at most
// kOutsideProgramLimitMs) when one was started. A program without a full
// path is refused with 161 (bad path name), never searched for.
ProgramRun runAndWait(FileSystem& files, Shell& shell, std::wstring_view program, std::wstring_view parameters,
                      int show, OwnerWindow owner);

// Tells a program that did not run to its end: in red, with the system's
// reason (a program past its limit as such). True when the program was
// started and may still run: the step that waited for it then fails. A
// start that failed is told and gives false: the check after the program
// decides.
bool loggedProgramFailure(const ProgramRun& run, std::wstring_view program, InstallLog& log);

// runAndWait of a program of the system directory ("rundll32.exe").
ProgramRun runSystemProgramAndWait(FileSystem& files, Shell& shell, std::wstring_view fileName,
                                   std::wstring_view parameters, int show, OwnerWindow owner);

// Adds the certificate to the trusted publishers with certutil (hidden) and
// waits for it; its exit code is not examined. Returns runAndWait's answer.
ProgramRun addTrustedPublisher(FileSystem& files, Shell& shell, std::wstring_view certificatePath,
                               OwnerWindow owner);

}  // namespace pos

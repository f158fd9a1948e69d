// Folder creation and the outside programs of the plug-and-play path:
// certutil, the print UI's driver install and the device console tool.
// The command lines are fixed character for character after the program,
// which is always named by its full path.
#pragma once

#include <string>
#include <string_view>

#include "base/install_log.h"
#include "platform/file_system.h"
#include "platform/shell.h"
#include "toolkit/window/window_handle.h"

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

// ShellExecuteExW ("open", keeping the process handle) of a program given by
// its full path, in the system directory as working folder, then waits for
// the process (at most kOutsideProgramLimitMs) when one was started. Returns
// the start's error, err::kWaitTimeout when the program still ran at the
// limit, else 0; a program without a full path is refused with 161 (bad path
// name), never searched for.
Win32Error runAndWait(FileSystem& files, Shell& shell, std::wstring_view program, std::wstring_view parameters,
                      int show, tk::WindowHandle owner);

// True, after a red line naming `program`, when `result` says the program
// did not end in time; the step that waited for it then fails.
bool loggedTimeout(Win32Error result, std::wstring_view program, InstallLog& log);

// runAndWait of a program of the system directory ("rundll32.exe").
Win32Error runSystemProgramAndWait(FileSystem& files, Shell& shell, std::wstring_view fileName,
                                   std::wstring_view parameters, int show, tk::WindowHandle owner);

// Adds the certificate to the trusted publishers with certutil (hidden) and
// waits for it; its exit code is not examined. Returns runAndWait's answer.
Win32Error addTrustedPublisher(FileSystem& files, Shell& shell, std::wstring_view certificatePath,
                               tk::WindowHandle owner);

}  // namespace pos

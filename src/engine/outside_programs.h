// Folder creation and the outside programs of the plug-and-play path:
// certutil, the print UI's driver install and the device console tool.
// The command lines are fixed character for character after the program,
// which is always named by its full path.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "toolkit/window/window_handle.h"

namespace pos {

namespace commands {
inline constexpr std::wstring_view kCertUtil = L"certutil.exe";
inline constexpr std::wstring_view kAddStore = L"-addstore \"TrustedPublisher\" \"%s\"";
inline constexpr std::wstring_view kRunDll = L"rundll32.exe";
inline constexpr std::wstring_view kPrintUiInstall = L"printui.dll, PrintUIEntry /ia /m \"%s\" /f \"%s\"";
inline constexpr std::wstring_view kDevconInstall = L" install \"%s\" \"%s\" ";
inline constexpr std::wstring_view kDevconRemove = L" /r remove  \"%s\" ";
}  // namespace commands

// Fills the "%s" of a command format in order with the arguments; the
// arguments themselves are never read as a format.
[[nodiscard]] std::wstring fillCommand(std::wstring_view format, std::initializer_list<std::wstring_view> args);

// Creates a folder and every missing parent, one level at a time; a level
// that exists counts as created. 0, or -1 when a level can't be created.
[[nodiscard]] int createFolderPath(FileSystem& files, std::wstring_view path);

// ShellExecuteExW ("open", keeping the process handle) of a program given by
// its full path, in the system directory as working folder, then waits for
// the process without time limit when one was started. Returns the start's
// error (0 when it started); a program without a full path is refused with
// 161 (bad path name), never searched for.
Win32Error runAndWait(Platform& platform, std::wstring_view program, std::wstring_view parameters, int show,
                      tk::WindowHandle owner);

// runAndWait of a program of the system directory ("rundll32.exe").
Win32Error runSystemProgramAndWait(Platform& platform, std::wstring_view fileName, std::wstring_view parameters,
                                   int show, tk::WindowHandle owner);

// Adds the certificate to the trusted publishers with certutil (hidden) and
// waits for it; its exit code is not examined.
void addTrustedPublisher(Platform& platform, std::wstring_view certificatePath, tk::WindowHandle owner);

}  // namespace pos

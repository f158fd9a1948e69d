// The system's own printer dialogs and test page, each one command line of
// the print UI entry point (rundll32 printui.dll, PrintUIEntry) started
// through the shell for a printer. Nothing is waited for and nothing is
// reported: the print UI shows its own errors.
#pragma once

#include <string_view>

#include "platform/file_system.h"
#include "platform/owner_window.h"
#include "platform/shell.h"

namespace pos {

namespace printui {
// Parameter formats; "%s" is the printer name, put between the quotes as it is.
inline constexpr std::wstring_view kProperties = L" printui.dll, PrintUIEntry /p /n\"%s\" ";
inline constexpr std::wstring_view kPreferences = L" printui.dll, PrintUIEntry /e /n\"%s\" ";
inline constexpr std::wstring_view kTestPage = L" printui.dll, PrintUIEntry /k /n\"%s\" ";
}  // namespace printui

// Starts rundll32.exe of the system directory, by its full path and in that
// folder, with the format filled with the printer name ("open", shown
// normally, owned by `owner`). False, with nothing started, for a name
// holding a double quote, which the command line could not carry; true
// otherwise.
bool RunPrintUiCommand(FileSystem& files, Shell& shell, std::wstring_view format, std::wstring_view printerName,
                       OwnerWindow owner);
// The printer's properties dialog.
bool OpenPrinterProperties(FileSystem& files, Shell& shell, std::wstring_view printerName, OwnerWindow owner);
// The printer's printing preferences.
bool OpenPrintingPreferences(FileSystem& files, Shell& shell, std::wstring_view printerName, OwnerWindow owner);
// The spooler's test page on the printer.
bool PrintSpoolerTestPage(FileSystem& files, Shell& shell, std::wstring_view printerName, OwnerWindow owner);

}  // namespace pos

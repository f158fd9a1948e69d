#include "output/print_ui.h"

#include "base/text.h"

namespace pos {

bool RunPrintUiCommand(FileSystem& files, Shell& shell, std::wstring_view format, std::wstring_view printerName,
                       OwnerWindow owner) {
    // The name goes between quotes on the command line: a quote in it would
    // end them and let the rest of the name be read as more switches.
    if (printerName.find(L'"') != std::wstring_view::npos) return false;
    const auto system = files.systemDirectory();
    const auto program = systemProgramPath(files, L"rundll32.exe");
    if (!system.ok() || !program.ok()) return true;
    ShellExecuteRequest request;
    request.mask = shellexec::kNoCloseProcess;
    request.ownerWindow = owner.native;
    request.verb = L"open";
    request.file = program.value;
    request.parameters = fillFormat(format, printerName);
    request.directory = system.value;
    request.show = shellexec::kShowNormal;
    // The command runs on its own; its handle is closed without waiting.
    std::unique_ptr<ShellProcess> process;
    (void)shell.execute(request, process);
    return true;
}

bool OpenPrinterProperties(FileSystem& files, Shell& shell, std::wstring_view printerName, OwnerWindow owner) {
    return RunPrintUiCommand(files, shell, printui::kProperties, printerName, owner);
}

bool OpenPrintingPreferences(FileSystem& files, Shell& shell, std::wstring_view printerName, OwnerWindow owner) {
    return RunPrintUiCommand(files, shell, printui::kPreferences, printerName, owner);
}

bool PrintSpoolerTestPage(FileSystem& files, Shell& shell, std::wstring_view printerName, OwnerWindow owner) {
    return RunPrintUiCommand(files, shell, printui::kTestPage, printerName, owner);
}

}  // namespace pos

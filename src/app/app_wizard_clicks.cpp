// What the buttons of the wizard's pages ask of the system: the port's own
// settings dialog, the Bluetooth radio, the printer's dialogs after the
// install, and the support report.
#include "app/app_context.h"
#include "app/owner_window.h"
#include "app/support_report.h"
#include "output/print_ui.h"
#include "platform/error_text.h"
#include "ports/network_ports.h"

namespace pos {

Win32Error AppContext::configurePort(std::wstring_view portName) {
    return ConfigurePort(platform().spoolerPorts, mainWindow.native, std::wstring(portName));
}

bool AppContext::hasBluetoothRadio() {
    // The system is asked twice; no radio on either answer means no adapter.
    return platform().bluetooth.findFirstRadio() == 0 && platform().bluetooth.findFirstRadio() == 0;
}

void AppContext::openPrinterDialog(PrinterDialog dialog) {
    switch (dialog) {
        case PrinterDialog::Properties: OpenPrinterProperties(platform().fileSystem, platform().shell, settings.printerName, ownerWindowOf(mainWindow)); break;
        case PrinterDialog::TestPage: PrintSpoolerTestPage(platform().fileSystem, platform().shell, settings.printerName, ownerWindowOf(mainWindow)); break;
        case PrinterDialog::Preferences: OpenPrintingPreferences(platform().fileSystem, platform().shell, settings.printerName, ownerWindowOf(mainWindow)); break;
    }
}

Win32Error AppContext::saveSupportReport(std::wstring& path) {
    Win32Error error = err::kSuccess;
    path = DefaultSupportReportPath(*this, error);
    if (error == err::kSuccess) error = SaveSupportReport(*this, path);
    return error;
}

std::wstring AppContext::errorText(Win32Error code) const {
    return systemErrorText(platform().errors, languageId, code);
}

}  // namespace pos

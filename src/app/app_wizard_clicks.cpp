// The clicks of the wizard's pages: the two options, the port buttons and
// popups, the test prints, the install start, and the printer buttons and
// the support report after the install.
#include "app/app_context.h"
#include "engine/install_steps.h"
#include "platform/error_text.h"
#include "app/support_report.h"
#include "app/wizard_controls.h"
#include "app/wizard_ui.h"
#include "base/text.h"
#include "output/print_ui.h"
#include "ports/network_ports.h"
#include "sysinfo/protected_print.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/option.h"
#include "toolkit/message_box.h"

namespace pos {
namespace {

constexpr Win32Error kCancelledByUser = err::kCancelled;

// 1 when the option turns on with this click (it reports before it toggles).
int flagAfterClick(const tk::Control& sender) {
    const auto* option = dynamic_cast<const tk::Option*>(&sender);
    return option && option->isSelected() ? 0 : 1;
}

}  // namespace

void AppContext::onControlClick(tk::Control& sender, const WizardUi& ui) {
    WizardDialogs& dialogs = ui.dialogs;
    tk::MessageBoxes& boxes = ui.boxes;
    const auto is = [&sender](std::wstring_view name) { return equalsNoCase(sender.name(), name); };
    const auto inform = [&](const std::wstring& message) {
        boxes.show(mainWindow, message, text(L"tip.dlgtitle"), tk::mb::kIconInformation);
    };
    auto* combo = findInPage<tk::Combo>(ui.pages, L"cbox_port_list");
    const int selected = combo ? combo->curSel() : -1;
    const bool portValid = selected >= 0 && static_cast<std::size_t>(selected) < ports.size();

    if (is(L"option_delete_olddriver")) {
        settings.deleteOldDriver = flagAfterClick(sender);
    } else if (is(L"option_selected_defaultPrinter")) {
        settings.setDefault = flagAfterClick(sender);
    } else if (is(L"btn_configure_port")) {
        if (!portValid) return;
        const PortEntry& port = ports[static_cast<std::size_t>(selected)];
        if (port.kind == PortKind::Network || port.kind == PortKind::Parallel || port.kind == PortKind::Serial) {
            const Win32Error result = ConfigurePort(platform().spoolerPorts, mainWindow.native, port.name);
            if (result != 0 && result != kCancelledByUser)
                inform(text(L"tip.openconfigurefail") + L"\n" + systemErrorText(platform().errors, languageId, result));
        } else {
            inform(text(L"tip.currentportnotneedconfigure"));
        }
    } else if (is(L"btn_addport_net")) {
        std::wstring created;
        if (dialogs.addNetworkPort(created) == 1) {
            settings.portName = created;
            fillPortCombo(ui, PortPreference::Network, created);
        }
    } else if (is(L"btn_addport_blue")) {
        // The system is asked twice; no radio on either answer means no adapter.
        if (platform().bluetooth.findFirstRadio() != 0 || platform().bluetooth.findFirstRadio() != 0) {
            inform(text(L"tip.blueadaptererror"));
            return;
        }
        std::wstring paired;
        if (dialogs.pairBluetoothPrinter(paired) == 1) {
            settings.portName = paired;
            fillPortCombo(ui, PortPreference::Serial, paired);
        }
    } else if (is(L"btn_checked_usbport")) {
        UsbPrinterRecord printer;
        if (dialogs.chooseUsbPrinter(printer) == 1) {
            settings.portName = printer.portName;
            fillPortCombo(ui, PortPreference::UsbReceiptPrinter, printer.portName);
        }
    } else if (is(L"btn_print_self") || is(L"btn_print_test")) {
        // Without a port row there is nowhere to print: say so.
        if (!portValid) {
            inform(text(L"tip.selectportfirst"));
            return;
        }
        if (is(L"btn_print_self")) (void)buildSelfTest(selected, boxes);
        else (void)buildTestDocument(selected, boxes);
    } else if (is(L"btn_start_install")) {
        // While the port list is read no port is chosen yet: say so.
        if (usbPrintersBeingRead()) {
            inform(text(L"main.port.reading"));
            return;
        }
        // Protected print mode takes no maker's driver: say so and change
        // nothing; the port page and its test prints stay usable.
        if (IsProtectedPrintModeOn(platform().registry, platform().system)) {
            inform(text(L"tip.protectedprintmode"));
            return;
        }
        // A build without the maker's driver files can still make a queue on
        // the system's generic text driver, when the user agrees.
        const auto set = modelDriverSets.find(settings.modelId);
        settings.useGenericDriver = false;
        if (set != modelDriverSets.end() && !ArchiveHasDriverFiles(set->second, platform().system, resources())) {
            if (ui.dialogs.showMessage(text(L"tip.dlgtitle"), text(L"tip.askgenericdriver")) != 1) return;
            settings.useGenericDriver = true;
        }
        (void)startInstallJob();
    } else if (is(L"btn_setup_properties")) {
        OpenPrinterProperties(platform().fileSystem, platform().shell, settings.printerName, mainWindow);
    } else if (is(L"btn_setup_testpage")) {
        PrintSpoolerTestPage(platform().fileSystem, platform().shell, settings.printerName, mainWindow);
    } else if (is(L"btn_setup_preferences")) {
        OpenPrintingPreferences(platform().fileSystem, platform().shell, settings.printerName, mainWindow);
    } else if (is(L"btn_save_report")) {
        // While the job runs the log is still being written: the report
        // waits for its end.
        if (installJobRunning()) return;
        Win32Error error = err::kSuccess;
        std::wstring path = DefaultSupportReportPath(*this, error);
        if (error == err::kSuccess) error = SaveSupportReport(*this, path);
        if (error == err::kSuccess) inform(text(L"tip.reportsaved", path));
        else inform(text(L"tip.reportfailed") + L"\n" + systemErrorText(platform().errors, languageId, error));
    }
}

}  // namespace pos

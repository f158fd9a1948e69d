// The clicks of the wizard's pages: the two options, the port buttons and
// popups, the test prints, the install start, and the printer buttons and
// the support report after the install.
#include "app/use_cases/install.h"
#include "base/text.h"
#include "platform/win32_error.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/option.h"
#include "toolkit/message_box.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/test_print_answers.h"
#include "ui/main_window/main_window_controls.h"

namespace pos {
namespace {

constexpr Win32Error kCancelledByUser = err::kCancelled;

// Whether the option turns on with this click (it reports before it toggles).
bool flagAfterClick(const tk::Control& sender) {
    const auto* option = dynamic_cast<const tk::Option*>(&sender);
    return !(option && option->isSelected());
}

}  // namespace

void CMainWnd::onControlClick(tk::Control& sender) {
    AppContext& app = context_;
    InstallSettings& settings = app.settings;
    const auto is = [&sender](std::wstring_view name) { return equalsNoCase(sender.name(), name); };
    const auto inform = [&](const std::wstring& message) {
        boxes_.show(app.mainWindow, message, app.text(L"tip.dlgtitle"), tk::mb::kIconInformation);
    };
    auto* combo = pageControl<tk::Combo>(L"cbox_port_list");
    const int selected = combo ? combo->curSel() : -1;
    const bool portValid = selected >= 0 && static_cast<std::size_t>(selected) < app.ports.size();

    if (is(L"option_delete_olddriver")) {
        settings.deleteOldDriver = flagAfterClick(sender);
    } else if (is(L"option_selected_defaultPrinter")) {
        settings.setDefault = flagAfterClick(sender);
    } else if (is(L"btn_configure_port")) {
        if (!portValid) return;
        const PortEntry& port = app.ports[static_cast<std::size_t>(selected)];
        if (portKindInfo(port.kind).hasSettingsDialog) {
            const Win32Error result = app.configurePort(port.name);
            if (result != 0 && result != kCancelledByUser)
                inform(app.text(L"tip.openconfigurefail") + L"\n" + app.errorText(result));
        } else {
            inform(app.text(L"tip.currentportnotneedconfigure"));
        }
    } else if (is(L"btn_addport_net")) {
        std::wstring created;
        if (dialogs().addNetworkPort(created) == 1) {
            settings.portName = created;
            fillPortCombo(PortPreference::Network, created);
        }
    } else if (is(L"btn_addport_blue")) {
        if (!app.hasBluetoothRadio()) {
            inform(app.text(L"tip.blueadaptererror"));
            return;
        }
        std::wstring paired;
        if (dialogs().pairBluetoothPrinter(paired) == 1) {
            settings.portName = paired;
            fillPortCombo(PortPreference::Serial, paired);
        }
    } else if (is(L"btn_checked_usbport")) {
        UsbPrinterRecord printer;
        if (dialogs().chooseUsbPrinter(printer) == 1) {
            settings.portName = printer.portName;
            fillPortCombo(PortPreference::UsbReceiptPrinter, printer.portName);
        }
    } else if (is(L"btn_print_self") || is(L"btn_print_test")) {
        // Without a port row there is nowhere to print: say so.
        if (!portValid) {
            inform(app.text(L"tip.selectportfirst"));
            return;
        }
        // The worker's boxes come back to this thread (onTestPrintAnswers).
        auto boxes = std::make_shared<MailedBoxes>(gatedWindow(), testPrintAnswers_);
        if (is(L"btn_print_self")) (void)app.buildSelfTest(selected, boxes);
        else (void)app.buildTestDocument(selected, boxes);
    } else if (is(L"btn_start_install")) {
        // While the port list is read no port is chosen yet: say so.
        if (app.usbPrintersBeingRead()) {
            inform(app.text(L"main.port.reading"));
            return;
        }
        // The settings page's choices as a request. A refusal (protected
        // print mode above all) is told and changes nothing; the port page
        // and its test prints stay usable. A build without the maker's
        // driver files can still make a queue on the system's generic text
        // driver, when the user agrees.
        InstallRequest request;
        request.modelId = settings.modelId;
        request.portName = settings.portName;
        request.setDefault = settings.setDefault;
        request.removeOldDrivers = settings.deleteOldDriver;
        request.openProperties = settings.openProperties;
        Result<InstallPlan> plan = prepareInstall(app, request);
        if (!plan.ok() && plan.textId == L"tip.nomodeldriverfiles") {
            if (dialogs().showMessage(app.text(L"tip.dlgtitle"), app.text(L"tip.askgenericdriver")) != 1) return;
            request.genericDriverAccepted = true;
            plan = prepareInstall(app, request);
        }
        if (!plan.ok()) {
            inform(app.text(plan.textId));
            return;
        }
        (void)app.startInstallJob(std::move(plan.value));
    } else if (is(L"btn_setup_properties")) {
        app.openPrinterDialog(AppContext::PrinterDialog::Properties);
    } else if (is(L"btn_setup_testpage")) {
        app.openPrinterDialog(AppContext::PrinterDialog::TestPage);
    } else if (is(L"btn_setup_preferences")) {
        app.openPrinterDialog(AppContext::PrinterDialog::Preferences);
    } else if (is(L"btn_save_report")) {
        // While the job runs the log is still being written: the report
        // waits for its end.
        if (app.installJobRunning()) return;
        std::wstring path;
        const Win32Error error = app.saveSupportReport(path);
        if (error == err::kSuccess) inform(app.text(L"tip.reportsaved", path));
        else inform(app.text(L"tip.reportfailed") + L"\n" + app.errorText(error));
    }
}

}  // namespace pos

// The wizard's reset, its way back from the finished page, and the notifications of the settings page: the model
// row and the port row the user chooses.
#include "app/app_context.h"
#include "app/ui_text_message.h"
#include "app/window_messages.h"
#include "app/wizard_ui.h"
#include "base/text.h"
#include "spooler/inventory.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/container.h"
#include "toolkit/controls/option.h"
#include "app/wizard_controls.h"
#include "toolkit/core/attribute_values.h"
#include "toolkit/window/notification.h"

namespace pos {

void AppContext::resetWizard(const WizardUi& ui) { resetWizard(ui, PortPreference::UsbReceiptPrinter); }

void AppContext::resetWizard(const WizardUi& ui, PortPreference portPreference) {
    UiTextMessage empty;
    const auto record = reinterpret_cast<std::intptr_t>(&empty);
    tk::sendMessage(mainWindow, msg::kPreviousButton, 0, record);
    tk::sendMessage(mainWindow, msg::kNextButton, 1, record);
    listInstalledPrinters(platform().spooler, platform().system, installedPrinters);
    pageSwitch.selectItem(0);
    tk::sendMessage(mainWindow, msg::kFinishedRow, 0, 0);
    tk::sendMessage(mainWindow, msg::kPrinterButtons, 0, 0);
    tk::sendMessage(mainWindow, msg::kRunningRow, 1, 0);
    tk::sendMessage(mainWindow, msg::kPreviousButton, 1, record);
    fillPortCombo(ui, portPreference, L"");
}

bool AppContext::returnToSettings(const WizardUi& ui, bool keepChoices) {
    if (installJobRunning()) return false;
    if (keepChoices) {
        // The model's own printer name again: the next install makes it
        // unique anew instead of numbering the last install's name.
        chooseModel(settings.modelId);
    } else {
        settings = InstallSettings{};
        if (auto* makeDefault = findInPage<tk::Option>(ui.pages, L"option_selected_defaultPrinter"))
            makeDefault->selected(false);
    }
    printersToDelete.clear();
    driversToDelete.clear();
    appendInstallLog(L"", false, true);
    // Back keeps the port the user chose (when it is still there); another
    // printer starts from the receipt printer's port, as at start.
    resetWizard(ui, keepChoices ? PortPreference::CurrentName : PortPreference::UsbReceiptPrinter);
    return true;
}

void AppContext::chooseModel(int modelId) {
    settings.modelId = modelId;
    settings.listModelId = modelId;
    // An id without a driver set gets an empty one: both names become empty.
    const ModelDriverSet& set = modelDriverSets[modelId];
    settings.driverName = set.driverName;
    settings.printerName = set.printerName;
}

void AppContext::onControlNotify(const tk::Notification& n) {
    if (!n.sender) return;
    if (n.senderIs(L"listex_item_ModelChild")) {
        if (const auto id = tk::parseInt(n.sender->userData())) chooseModel(*id);
        return;
    }
    if (n.is(tk::notify::kItemSelect) && n.senderIs(L"cbox_port_list")) {
        const auto* combo = dynamic_cast<const tk::Combo*>(n.sender);
        const int index = combo ? combo->curSel() : -1;
        if (index >= 0 && static_cast<std::size_t>(index) < ports.size())
            settings.portName = ports[static_cast<std::size_t>(index)].name;
        else
            settings.portName = n.sender->text();
    }
}

}  // namespace pos

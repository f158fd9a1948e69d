// The settings page: its reset, the port combo rebuilt from the spooler's
// ports, the way back from the finished page, and the notifications of the
// model row and the port row the user chooses.
#include <memory>

#include "ui/window_messages.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/list_item.h"
#include "toolkit/controls/option.h"
#include "toolkit/core/attribute_values.h"
#include "toolkit/window/notification.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/main_window_controls.h"
#include "ui/main_window/port_combo.h"

namespace pos {
namespace {

constexpr int kPortRowHeight = 30;

}  // namespace

std::wstring portRowText(const PortEntry& port) {
    if (portKindInfo(port.kind).rowShowsDevice && !port.deviceName.empty()) return port.name + L" - " + port.deviceName;
    return port.name;
}

void CMainWnd::resetWizard(PortPreference portPreference) {
    UiTextMessage empty;
    const auto record = reinterpret_cast<std::intptr_t>(&empty);
    sendMessage(msg::kPreviousButton, 0, record);
    sendMessage(msg::kNextButton, 1, record);
    context_.refreshInstalledPrinters();
    context_.view().selectPage(context_.pageSwitch.window, 0);
    sendMessage(msg::kFinishedRow, 0);
    sendMessage(msg::kPrinterButtons, 0);
    sendMessage(msg::kRunningRow, 1);
    sendMessage(msg::kPreviousButton, 1, record);
    fillPortCombo(portPreference, L"");
}

void CMainWnd::fillPortCombo(PortPreference preference, std::wstring_view portName) {
    context_.ensureSpoolerRunning();
    UiTextMessage hideNext;
    sendMessage(msg::kNextButton, 0, reinterpret_cast<std::intptr_t>(&hideNext));
    context_.refreshInstalledDrivers();

    auto* combo = pageControl<tk::Combo>(L"cbox_port_list");
    auto* deleteOld = pageControl<tk::Option>(L"option_delete_olddriver");
    auto* system32 = pageControl<tk::Option>(L"radio_system_32");
    auto* system64 = pageControl<tk::Option>(L"radio_system_64");
    auto* makeDefault = pageControl<tk::Option>(L"option_defaultprinter");
    if (!combo) return;

    combo->removeAll();
    tk::Option* architecture = context_.runsUnderWow64() ? system64 : system32;
    if (architecture) architecture->selected(true);
    const InstallSettings& settings = context_.settings;
    if (makeDefault) makeDefault->selected(settings.setDefault);
    if (deleteOld) deleteOld->selected(settings.deleteOldDriver, true);

    combo->setText(context_.text(L"main.port.reading"));
    combo->setEnabled(false);
    portRowRequest_ = PortRowRequest{preference, std::wstring(portName)};
    // Without a thread the spooler's other ports are still offered.
    if (!context_.startUsbPrinterRead(handle())) onUsbPrintersRead({});
}

void CMainWnd::onUsbPrintersRead(const std::vector<UsbPrinterRecord>& printers) {
    context_.usbPrintersRead(printers);
    auto* combo = pageControl<tk::Combo>(L"cbox_port_list");
    if (!combo) return;
    combo->removeAll();
    combo->setEnabled(true);
    const InstallSettings& settings = context_.settings;
    for (const PortEntry& port : context_.ports) {
        auto row = std::make_unique<tk::ListLabelElement>();
        row->setText(portRowText(port));
        row->setFixedHeight(kPortRowHeight);
        combo->add(std::move(row));
    }

    const int row =
        choosePortRow(context_.ports, portRowRequest_.preference, portRowRequest_.portName, settings.portName);
    if (row < 0) return;  // no ports: nothing selected, portName unchanged
    // The combo reports the change ("itemselect"), which takes the port's
    // name; set here as well for a combo whose window routes nothing.
    combo->selectItem(row, true);
    context_.selectPort(row, L"");
}

void CMainWnd::returnToSettings() {
    // After a failure the user changes the model or the port and tries
    // again; after a success the next printer starts from scratch.
    const bool keepChoices = !installSucceeded_;
    if (!context_.prepareNextInstall(keepChoices)) return;
    if (!keepChoices) {
        if (auto* makeDefault = pageControl<tk::Option>(L"option_selected_defaultPrinter")) makeDefault->selected(false);
    }
    // Back keeps the port the user chose (when it is still there); another
    // printer starts from the receipt printer's port, as at start.
    resetWizard(keepChoices ? PortPreference::CurrentName : PortPreference::UsbReceiptPrinter);
    if (!keepChoices) {
        buildModelGroupBar();
        fillModelList(context_.settings.listGroupId);
    }
}

void CMainWnd::onControlNotify(const tk::Notification& n) {
    if (!n.sender) return;
    if (n.senderIs(L"listex_item_ModelChild")) {
        if (const auto id = tk::parseInt(n.sender->userData())) context_.chooseModel(*id);
        return;
    }
    if (n.is(tk::notify::kItemSelect) && n.senderIs(L"cbox_port_list")) {
        const auto* combo = dynamic_cast<const tk::Combo*>(n.sender);
        context_.selectPort(combo ? combo->curSel() : -1, n.sender->text());
    }
}

}  // namespace pos

// The settings page's port combo: rebuilt from the spooler's ports, with the
// row the caller asks for (by name or by kind) selected.
#include <memory>

#include "app/app_context.h"
#include "app/ui_text_message.h"
#include "app/window_messages.h"
#include "app/wizard_controls.h"
#include "app/wizard_ui.h"
#include "catalog/known_receipt_printers.h"
#include "ports/port_inventory.h"
#include "spooler/inventory.h"
#include "spooler/spooler_service.h"
#include "sysinfo/system_facts.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/list_item.h"
#include "toolkit/controls/option.h"

namespace pos {
namespace {

constexpr int kPortRowHeight = 30;

int lastNamed(const std::vector<PortEntry>& ports, std::wstring_view name) {
    for (std::size_t i = ports.size(); i-- > 0;)
        if (ports[i].name == name) return static_cast<int>(i);
    return -1;
}

int firstWhere(const std::vector<PortEntry>& ports, bool (*match)(const PortEntry&)) {
    for (std::size_t i = 0; i < ports.size(); ++i)
        if (match(ports[i])) return static_cast<int>(i);
    return -1;
}

}  // namespace

int choosePortRow(const std::vector<PortEntry>& ports, PortPreference preference, std::wstring_view nameToSelect,
                  std::wstring_view currentPortName) {
    if (ports.empty()) return -1;
    int row = -1;
    if (!nameToSelect.empty()) {
        row = lastNamed(ports, nameToSelect);
    } else {
        switch (preference) {
            case PortPreference::UsbReceiptPrinter:
                row = firstWhere(ports, [](const PortEntry& p) {
                    return p.kind == PortKind::Usb && isKnownReceiptPrinter(p.vendorId, p.productId);
                });
                break;
            case PortPreference::Network:
                row = firstWhere(ports, [](const PortEntry& p) { return p.kind == PortKind::Network; });
                break;
            case PortPreference::Serial:
                row = firstWhere(ports, [](const PortEntry& p) { return p.kind == PortKind::Serial; });
                break;
            default:
                row = lastNamed(ports, currentPortName);
                break;
        }
    }
    return row < 0 ? 0 : row;
}

std::wstring portRowText(const PortEntry& port) {
    const bool withDevice = port.kind == PortKind::Usb || port.kind == PortKind::Serial;
    if (withDevice && !port.deviceName.empty()) return port.name + L" - " + port.deviceName;
    return port.name;
}

void AppContext::fillPortCombo(const WizardUi& ui, PortPreference preference, std::wstring_view portName) {
    // A stopped spooler lists no ports; starting a running one does nothing.
    (void)startSpooler(platform().serviceControl, platform().clock);
    UiTextMessage hideNext;
    tk::sendMessage(mainWindow, msg::kNextButton, 0, reinterpret_cast<std::intptr_t>(&hideNext));
    listInstalledDrivers(platform().spooler, platform().system, installedDrivers);

    auto* combo = findInPage<tk::Combo>(ui.pages, L"cbox_port_list");
    auto* deleteOld = findInPage<tk::Option>(ui.pages, L"option_delete_olddriver");
    auto* system32 = findInPage<tk::Option>(ui.pages, L"radio_system_32");
    auto* system64 = findInPage<tk::Option>(ui.pages, L"radio_system_64");
    auto* makeDefault = findInPage<tk::Option>(ui.pages, L"option_defaultprinter");
    if (!combo) return;

    combo->removeAll();
    tk::Option* architecture = IsRunningUnderWow64(platform().system) ? system64 : system32;
    if (architecture) architecture->selected(true);
    if (makeDefault) makeDefault->selected(settings.setDefault == 1);
    if (deleteOld) deleteOld->selected(settings.deleteOldDriver == 1, true);
    readUsbPrintersForCombo(ui, preference, portName);
}

void AppContext::onUsbPrintersRead(const WizardUi& ui, const std::vector<UsbPrinterRecord>& printers) {
    usbReadJob_ = JobRunner::kNoJob;
    auto* combo = findInPage<tk::Combo>(ui.pages, L"cbox_port_list");
    if (!combo) return;
    combo->removeAll();
    combo->setEnabled(true);
    ListPorts(platform().spoolerPorts, printers, ports);
    for (const PortEntry& port : ports) {
        auto row = std::make_unique<tk::ListLabelElement>();
        row->setText(portRowText(port));
        row->setFixedHeight(kPortRowHeight);
        combo->add(std::move(row));
    }

    const int row = choosePortRow(ports, portRowRequest_.preference, portRowRequest_.portName, settings.portName);
    if (row < 0) return;  // no ports: nothing selected, portName unchanged
    // The combo reports the change ("itemselect"), which takes the port's
    // name; set here as well for a combo whose window routes nothing.
    combo->selectItem(row, true);
    settings.portName = ports[static_cast<std::size_t>(row)].name;
}

}  // namespace pos

/*
 * Runs the Bluetooth search popup. search starts a worker through the app, unless the shared
 * discovery state says one is already running. The worker's end is posted back through the
 * window's gate. On that message the popup copies the discovered devices into devices_ and
 * rebuilds the list, where each row's user data is its index in devices_. Clicking a row sets
 * selection_. connect checks the PIN, opens the pairing progress popup and, once open returns,
 * turns the serial port it found into the caller's port name before closing with 1.
 */
#include "ui/popups/pop_search_spp.h"

#include "app/app_context.h"
#include "devices/bluetooth_address.h"
#include "devices/bluetooth_settings.h"
#include "ui/window_messages.h"
#include "base/text.h"
#include "toolkit/controls/list.h"
#include "toolkit/window/system_messages.h"
#include "ui/popups/list_rows.h"
#include "ui/popups/pop_show_info.h"

namespace pos {
namespace {

constexpr wchar_t kList[] = L"listex_show_ble";
constexpr wchar_t kRowName[] = L"listex_install_show_blue_item";
constexpr wchar_t kSearchButton[] = L"btn_search";

// A row's user data: its index in decimal; -1 for anything else.
int rowIndexOf(std::wstring_view data) {
    // At most nine digits, so the value fits an int.
    if (data.empty() || data.size() > 9) return -1;
    int value = 0;
    for (wchar_t c : data) {
        if (c < L'0' || c > L'9') return -1;
        value = value * 10 + (c - L'0');
    }
    return value;
}

}  // namespace

CPopSearchSPP::CPopSearchSPP(PopupContext context, BluetoothDiscovery& discovery, std::wstring& portName)
    : PopupWindow(context, /*endsProgramOnSysClose=*/true), discovery_(discovery), result_(portName) {}

// A search that ends after the popup is gone reports to nobody.
CPopSearchSPP::~CPopSearchSPP() {
    // Clearing searchRunning on the caller's discovery state lets a later popup start a new
    // search.
    discovery_.searchRunning = false;
    app().jobs.requestStop(searchJob_);
}

bool CPopSearchSPP::createWindow(tk::WindowHandle owner) {
    return createCentred(owner, L"", tk::wm::kWsPopup | tk::wm::kWsVisible, tk::wm::kWsExToolWindow | tk::wm::kWsExTopmost);
}

void CPopSearchSPP::notify(tk::Notification& n) {
    if (n.is(tk::notify::kItemClick) && n.senderIs(kRowName)) {
        const int index = rowIndexOf(n.sender->userData());
        // An index outside devices_ clears the selection.
        selection_ = index >= 0 && index < static_cast<int>(devices_.size()) ? index : -1;
    }
    PopupWindow::notify(n);
}

void CPopSearchSPP::onClick(tk::Notification& n) {
    if (n.senderIs(kSearchButton)) search();
    else if (n.senderIs(L"btn_connect_spp")) connect();
    else PopupWindow::onClick(n);
}

std::intptr_t CPopSearchSPP::handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                                 bool& handled) {
    if (message == msg::kBluetoothSearchDone) {
        handled = true;
        setControlText(kSearchButton, L"addblue.btn.search");
        // The end message clears searchRunning here as well as in the destructor and on kDestroy.
        discovery_.searchRunning = false;
        devices_ = discovery_.devices();
        // rebuildList resets selection_, so a row chosen before the end must be chosen again.
        rebuildList();
        return 0;
    }
    if (message == tk::wm::kDestroy) {
        // The window's gate is closed: the worker's end reaches nobody.
        discovery_.searchRunning = false;
        app().jobs.requestStop(searchJob_);
    }
    return PopupWindow::handleCustomMessage(message, wParam, lParam, handled);
}

void CPopSearchSPP::search() {
    const tk::GatedWindow self = gatedWindow();
    JobRunner::JobId started = JobRunner::kNoJob;
    // When searchRunning is already set, nothing starts. started stays kNoJob, and the same
    // "searching" box shows as for a failed start.
    if (!discovery_.searchRunning)
        started = app().startBluetoothSearch(discovery_, [self] { (void)self.post(msg::kBluetoothSearchDone); });
    if (started == JobRunner::kNoJob) {
        showPlainBox(L"addblue.btn.searching");
        return;
    }
    // The old rows are cleared as soon as the job starts, not when it ends.
    searchJob_ = started;
    devices_.clear();
    rebuildList();
    if (tk::Control* button = paintManager().findControl(kSearchButton)) {
        button->setResourceText(true);
        button->setText(L"addblue.btn.searching");
    }
}

void CPopSearchSPP::connect() {
    // Checked against devices_ again because the list may have been rebuilt since the click.
    if (selection_ < 0 || selection_ >= static_cast<int>(devices_.size())) {
        showPlainBox(L"addblue.bluetooth.firstselectdblue");
        return;
    }
    std::wstring pin(kDefaultBluetoothPin);
    // If edit_pin is missing, the default PIN is used. If it is present, its text replaces the
    // default even when empty, which leads to the pinempty tip.
    if (tk::Control* edit = paintManager().findControl(L"edit_pin")) pin = edit->text();
    if (pin.empty()) {
        showTip(L"addblue.error.pinempty");
        return;
    }
    if (!IsUsableBluetoothPin(pin)) {
        showTip(L"addblue.error.pinlong");
        return;
    }
    // The progress popup opens over this one. Its serial port is read once open returns.
    CPopShowInfo progress(context(), pin, devices_[static_cast<std::size_t>(selection_)]);
    (void)progress.open(handle());
    // Nothing is written when no port was found, or when this popup's window is no longer alive.
    if (progress.serialPort().empty() || !isAlive()) return;
    result_ = BluetoothPortForSettings(progress.serialPort());
    close(1);
}

void CPopSearchSPP::rebuildList() {
    // Rows are rebuilt from scratch, so the selection must go with them. Row i stores i as its
    // user data.
    selection_ = -1;
    auto* list = paintManager().find<tk::ListEx>(kList);
    if (!list) return;
    list->removeAll();
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        const BluetoothDeviceInfo& d = devices_[i];
        if (tk::Control* row = appendTemplateRow(*list, paintManager(), L"listitemex_blue.xml", kRowName,
                                                 {d.name, FormatBluetoothAddress(d.address, true)}))
            row->setUserData(decimal(static_cast<std::int64_t>(i)));
    }
}

}  // namespace pos

/*
 * Runs the USB printer chooser. fill clears the list and starts an asynchronous read, both when
 * the window is shown and on the search button. The read's result waits in the shared readResult_
 * mailbox until kUsbChooserRead arrives, and then showRecords lists it. records_ keeps every
 * printer read, while listed_ maps each shown row to its record, since the filter can hide
 * records. notify keeps each row's selection and its check option in step, and choose copies the
 * selected row's record to the caller.
 */
#include "ui/popups/pop_show_usb.h"

#include "app/app_context.h"
#include "ui/window_messages.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/option.h"
#include "toolkit/window/system_messages.h"
#include "ui/popups/list_rows.h"

namespace pos {
namespace {

constexpr wchar_t kList[] = L"listex_install_show_usb";
constexpr wchar_t kFilter[] = L"option_filter_usb";
constexpr wchar_t kSearchButton[] = L"btn_search_usb";

// The row's check option: the first option inside it.
tk::Option* rowOption(tk::Control* c) {
    // Depth first: the control itself if it is an option, otherwise the first option found among
    // its children.
    if (auto* option = dynamic_cast<tk::Option*>(c)) return option;
    if (tk::Container* box = c ? c->asContainer() : nullptr)
        for (int i = 0; i < box->count(); ++i)
            if (tk::Option* found = rowOption(box->itemAt(i))) return found;
    return nullptr;
}

// The list row a control sits in, or null.
tk::ListItem* rowOf(tk::Control* c) {
    // Walks up the parents from the control itself.
    for (; c; c = c->parent())
        if (auto* row = dynamic_cast<tk::ListItem*>(c)) return row;
    return nullptr;
}

}  // namespace

CPopShowUSB::CPopShowUSB(PopupContext context, UsbPrinterRecord& printer)
    : PopupWindow(context, /*endsProgramOnSysClose=*/true), result_(printer) {}

// A read that ends after the popup is gone reports to nobody.
CPopShowUSB::~CPopShowUSB() { stopReading(); }

void CPopShowUSB::stopReading() noexcept {
    app().jobs.requestStop(readJob_);
    // Clearing the id lets fill start a new read.
    readJob_ = JobRunner::kNoJob;
}

bool CPopShowUSB::createWindow(tk::WindowHandle owner) {
    return createCentred(owner, L"", tk::wm::kWsPopup | tk::wm::kWsVisible, tk::wm::kWsExToolWindow | tk::wm::kWsExTopmost);
}

void CPopShowUSB::initWindow() {
    if (auto* filter = paintManager().find<tk::Option>(kFilter)) filter->selected(true, true);
}

std::intptr_t CPopShowUSB::messageHandler(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                          bool& handled) {
    // wParam 1 means the window is being shown, so the list is filled again on each show.
    if (message == tk::wm::kShowWindow && wParam == 1) fill();
    return PopupWindow::messageHandler(message, wParam, lParam, handled);
}

std::intptr_t CPopShowUSB::handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                               bool& handled) {
    if (message == msg::kUsbChooserRead) {
        handled = true;
        // The id is cleared before the result is shown, so a later search can start a new read.
        readJob_ = JobRunner::kNoJob;
        setControlText(kSearchButton, L"tab.install.title.usb.search");
        if (auto printers = readResult_->takeLatest()) showRecords(std::move(*printers));
        return 0;
    }
    if (message == tk::wm::kDestroy) stopReading();
    return PopupWindow::handleCustomMessage(message, wParam, lParam, handled);
}

void CPopShowUSB::notify(tk::Notification& n) {
    // The row and its check option show one choice: whichever the user
    // clicks, the other follows.
    if (n.is(tk::notify::kItemSelect) && n.senderIs(kList)) {
        auto* list = paintManager().find<tk::ListEx>(kList);
        // For kItemSelect, n.wParam is the selected row's index.
        if (tk::Option* check = list ? rowOption(list->rowAt(static_cast<int>(n.wParam))) : nullptr)
            check->selected(true, false);
    } else if (n.is(tk::notify::kClick) && dynamic_cast<tk::Option*>(n.sender) && !n.senderIs(kFilter)) {
        if (tk::ListItem* row = rowOf(n.sender)) (void)row->select();
    }
    PopupWindow::notify(n);
}

void CPopShowUSB::onClick(tk::Notification& n) {
    if (n.senderIs(kSearchButton)) fill();
    else if (n.senderIs(L"btn_cancel")) close(0);
    else if (n.senderIs(L"btn_selected_usb")) choose();
    else PopupWindow::onClick(n);
}

void CPopShowUSB::fill() {
    // A read already running fills the list for this search too.
    if (readJob_ != JobRunner::kNoJob && app().jobs.running(readJob_)) return;
    records_.clear();
    listed_.clear();
    if (auto* list = paintManager().find<tk::ListEx>(kList)) list->removeAll();
    // The callback captures the gated window and the shared result, not this.
    readJob_ = app().startUsbChooserRead(
        [self = gatedWindow(), result = readResult_](const std::vector<UsbPrinterRecord>& printers) {
            result->put(printers);
            (void)self.post(msg::kUsbChooserRead);
        });
    if (readJob_ == JobRunner::kNoJob) {
        // A failed start is shown like an empty result.
        showRecords({});
        return;
    }
    setControlText(kSearchButton, L"addblue.btn.searching");
}

void CPopShowUSB::showRecords(std::vector<UsbPrinterRecord> records) {
    records_ = std::move(records);
    listed_.clear();
    auto* list = paintManager().find<tk::ListEx>(kList);
    if (list) list->removeAll();
    // Only the first result shown is silent. An empty first fill shows no tip, but a later empty
    // search shows tip.notusbportfound.
    const bool silent = firstFill;
    firstFill = false;
    if (records_.empty()) {
        if (!silent) showTip(L"tip.notusbportfound");
        return;
    }
    auto* filter = paintManager().find<tk::Option>(kFilter);
    // The filter is read when the records arrive.
    const bool filtered = filter && filter->isSelected();
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const UsbPrinterRecord& r = records_[i];
        if (filtered && !isSupportedUsbPrinter(r)) continue;
        // With records 0, 1 and 2 where only 0 and 2 are supported, listed_ is {0, 2}, so row 1
        // stands for record 2.
        listed_.push_back(i);
        if (!list) continue;
        tk::Control* row = appendTemplateRow(*list, paintManager(), L"listitemex.xml", L"listex_install_show_usb_item",
                                             {r.portName, r.vidPidText, r.product});
        // All row options are put in one shared group.
        if (tk::Option* check = rowOption(row)) check->setGroup(L"listex_install_show_usb_group");
    }
    if (list && list->rowCount() > 0) {
        // The first row starts selected, with its check option set to match.
        list->selectItem(0, false);
        if (tk::Option* check = rowOption(list->rowAt(0))) check->selected(true, false);
    }
}

void CPopShowUSB::choose() {
    auto* list = paintManager().find<tk::ListEx>(kList);
    const int row = list ? list->curSel() : -1;
    // The row's own record: with the filter on, rows skip records.
    if (row < 0 || row >= static_cast<int>(listed_.size())) {
        showTip(L"tip.notselectusbport");
        return;
    }
    // The row is mapped through listed_, so with the filter on it picks the right record.
    result_ = records_[listed_[static_cast<std::size_t>(row)]];
    close(1);
}

}  // namespace pos

/*
 * Runs the network port popup: default fields, the connection test, the network search and the
 * add. Search results reach the window thread only through a mailbox shared with the search job,
 * announced by messages posted through the window's gate. takeFound drains that mailbox into
 * found_ and the list, and each row stores its index in found_ as decimal user data. Row clicks
 * decode that index to fill the fields, and a quick second click also runs the test. addPort
 * checks every field, asks the app to create the port and only then writes the name back and
 * closes with 1.
 */
#include "ui/popups/pop_add_net.h"

#include "app/app_context.h"
#include "ui/window_messages.h"
#include "base/text.h"
#include "toolkit/controls/list.h"
#include "toolkit/window/system_messages.h"
#include "ui/popups/list_rows.h"
#include "ui/popups/network_port_input.h"

namespace pos {
namespace {

// Control names in the popup's layout.
constexpr wchar_t kName[] = L"edit_portname";
constexpr wchar_t kAddress[] = L"edit_portaddr";
constexpr wchar_t kPortNumber[] = L"edit_portnumber";
constexpr wchar_t kSearchButton[] = L"btn_port_search";
constexpr wchar_t kList[] = L"listex_netsearch";
constexpr wchar_t kRowName[] = L"listex_netsearch_item";
// Two clicks on one row within this long are a double click.
constexpr std::uint32_t kDoubleClickMs = 500;

// The short word of the list's state column.
std::wstring_view stateLabelId(PrinterState state) {
    switch (state) {
    // Several printer states share one label; any state not named here gets the error label.
    case PrinterState::Ready: return L"addnet.state.ready";
    case PrinterState::PaperNearEnd: return L"addnet.state.paperlow";
    case PrinterState::Printing: return L"addnet.state.printing";
    case PrinterState::Offline:
    case PrinterState::Paused: return L"addnet.state.offline";
    case PrinterState::CoverOpen:
    case PrinterState::HeadOpen: return L"addnet.state.coveropen";
    case PrinterState::PaperEnd: return L"addnet.state.paperend";
    case PrinterState::NoAnswer:
    case PrinterState::NotSupported:
    case PrinterState::NoAnswerExpected:
    case PrinterState::RequestFailed: return L"addnet.state.noanswer";
    case PrinterState::InvalidAnswer: return L"addnet.state.unknown";
    default: return L"addnet.state.error";
    }
}

// A row's user data: its index in decimal; -1 for anything else.
int rowIndexOf(std::wstring_view data) {
    // At most nine digits, so the value stays below 1,000,000,000 and fits an int.
    if (data.empty() || data.size() > 9) return -1;
    int value = 0;
    for (wchar_t c : data) {
        if (c < L'0' || c > L'9') return -1;
        value = value * 10 + (c - L'0');
    }
    return value;
}

}  // namespace

// result_ refers to the caller's string, which must outlive the popup.
CPopAddNet::CPopAddNet(PopupContext context, std::wstring& portName)
    : PopupWindow(context, /*endsProgramOnSysClose=*/true), result_(portName) {}

// A test still running when the popup goes shows no box: its owner is gone;
// a search still running ends before the popup does.
CPopAddNet::~CPopAddNet() {
    app().jobs.requestStop(test_.job);
    search_.stop();
}

bool CPopAddNet::createWindow(tk::WindowHandle owner) {
    return createCentred(owner, L"", tk::wm::kWsPopup | tk::wm::kWsVisible, tk::wm::kWsExToolWindow | tk::wm::kWsExTopmost);
}

void CPopAddNet::initWindow() {
    test_.window = gatedWindow();
    test_.answerMessage = msg::kConnectionTested;
    setControlText(kName, std::wstring(L"IP_") + kSamplePrinterAddress);
    setControlText(kAddress, kSamplePrinterAddress);
    setControlText(kPortNumber, L"9100");
}

void CPopAddNet::onClick(tk::Notification& n) {
    if (n.senderIs(L"btn_port_cancel")) close(0);
    else if (n.senderIs(L"btn_port_testconnect")) testConnection();
    else if (n.senderIs(L"btn_port_add")) addPort();
    else if (n.senderIs(kSearchButton)) searchNetwork();
    else PopupWindow::onClick(n);
}

void CPopAddNet::notify(tk::Notification& n) {
    // rowIndexOf gives -1 for bad user data, and rowClicked rejects it. The base class sees every
    // notification.
    if (n.is(tk::notify::kItemClick) && n.senderIs(kRowName)) rowClicked(rowIndexOf(n.sender->userData()));
    PopupWindow::notify(n);
}

std::intptr_t CPopAddNet::handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                              bool& handled) {
    if (message == msg::kNetworkPrinterFound) {
        handled = true;
        // One post arrives per printer, but each call drains the whole mailbox, so later posts may
        // find it empty and add nothing.
        takeFound();
        return 0;
    }
    if (message == msg::kNetworkSearchDone) {
        handled = true;
        searchEnded();
        return 0;
    }
    if (message == msg::kConnectionTested) {
        handled = true;
        (void)ShowWaitingConnectionTestAnswer(test_, boxes(), app().resources());
        return 0;
    }
    // The window's gate is closed by now, so neither the test nor the search
    // reaches this handle again; the test is asked to stop and the search
    // ends here.
    if (message == tk::wm::kDestroy) {
        app().jobs.requestStop(test_.job);
        search_.stop();
    }
    return PopupWindow::handleCustomMessage(message, wParam, lParam, handled);
}

void CPopAddNet::searchNetwork() {
    // searching() stays true until the end message is taken, even after the job itself has
    // finished.
    if (searching()) return;
    // The callbacks capture a fresh mailbox and the gated window, not this, so they stay usable if
    // the popup goes first.
    auto mailbox = std::make_shared<SearchMailbox>();
    const tk::GatedWindow self = gatedWindow();
    const Outcome started = app().startNetworkSearch(
        search_,
        [mailbox, self](const discovery::FoundPrinter& p) {
            mailbox->put(p);
            (void)self.post(msg::kNetworkPrinterFound);
        },
        [self](const discovery::SearchSummary&) { (void)self.post(msg::kNetworkSearchDone); });
    if (!started.ok()) {
        // When the start fails, the previous mailbox, rows and found_ are left as they were.
        showTip(started.textId);
        return;
    }
    mailbox_ = std::move(mailbox);
    searchShown_ = true;
    // Indices restart at 0 for the new rows, and clearing lastClickedRow_ keeps a click from the
    // old list from pairing with one on the new list.
    found_.clear();
    lastClickedRow_ = -1;
    if (auto* list = paintManager().find<tk::ListEx>(kList)) list->removeAll();
    setControlText(kSearchButton, L"addnet.btn.searching");
}

void CPopAddNet::takeFound() {
    std::vector<discovery::FoundPrinter> arrived;
    if (mailbox_) arrived = mailbox_->takeAll();
    auto* list = paintManager().find<tk::ListEx>(kList);
    for (auto& p : arrived) {
        // The index is taken before push_back, so it is the row's position in found_. found_ grows
        // even without a list, so the indices stay in step.
        const std::size_t index = found_.size();
        found_.push_back(std::move(p));
        if (!list) continue;
        const discovery::FoundPrinter& f = found_.back();
        if (tk::Control* row = appendTemplateRow(*list, paintManager(), L"listitemex_netprinter.xml", kRowName,
                                                 {discovery::dottedText(f.address), decimal(f.tcpPort), f.name,
                                                  text(stateLabelId(f.state))}))
            row->setUserData(decimal(static_cast<std::int64_t>(index)));
    }
}

void CPopAddNet::searchEnded() {
    // Rows posted before the end are taken first.
    takeFound();
    // takeFound has already run, so rows posted before the end are in found_ when the job is
    // stopped.
    search_.stop();
    searchShown_ = false;
    setControlText(kSearchButton, L"addnet.btn.search");
    // The tip shows only when the whole search found nothing.
    if (found_.empty()) showTip(L"addnet.search.none");
}

void CPopAddNet::rowClicked(int index) {
    if (index < 0 || index >= static_cast<int>(found_.size())) return;
    const discovery::FoundPrinter& p = found_[static_cast<std::size_t>(index)];
    const std::wstring address = discovery::dottedText(p.address);
    setControlText(kName, L"IP_" + address + (p.tcpPort == 9100 ? std::wstring() : L"_" + decimal(p.tcpPort)));
    setControlText(kAddress, address);
    setControlText(kPortNumber, decimal(p.tcpPort));
    const std::uint32_t now = app().clock().tickCount();
    // The unsigned subtraction survives tick wraparound. With a last tick of 4294967000 and now
    // 200, the difference is 496, which still counts as a double click.
    const bool second = index == lastClickedRow_ && now - lastClickTick_ <= kDoubleClickMs;
    // After a double click the row is forgotten, so a third quick click starts a new pair instead
    // of testing again.
    lastClickedRow_ = second ? -1 : index;
    lastClickTick_ = now;
    if (second) testConnection();
}

bool CPopAddNet::fieldsAreGood(bool withName) {
    std::optional<std::wstring_view> problem;
    // The test skips the name. Checks run in the order name, address, port, and only the first
    // problem is shown.
    if (withName) problem = checkNetworkPortName(controlText(kName));
    if (!problem) problem = checkPrinterAddress(controlText(kAddress));
    if (!problem) problem = checkTcpPortText(controlText(kPortNumber));
    if (problem) showTip(*problem);
    return !problem;
}

void CPopAddNet::testConnection() {
    // A press while a test runs (its result box may still be open) does nothing.
    if (test_.state->testRunning) return;
    if (!fieldsAreGood(/*withName=*/false)) return;
    // The address is stored in the test record before the test is started.
    test_.address = controlText(kAddress);
    (void)StartNetworkConnectionTest(test_, controlText(kPortNumber),
                                     [this](std::wstring address, std::wstring portText, ConnectionTestAnswered answered) {
                                         return app().startConnectionTest(std::move(address), std::move(portText),
                                                                          std::move(answered));
                                     });
}

void CPopAddNet::addPort() {
    if (!fieldsAreGood(/*withName=*/true)) return;
    const std::wstring name = controlText(kName);
    // fieldsAreGood has already accepted the port text, so tcpPortOfText yields a value here.
    const std::uint16_t port = tcpPortOfText(controlText(kPortNumber)).value_or(0);
    if (const Outcome added = app().addNetworkPort(name, controlText(kAddress), port); !added.ok()) {
        showTip(added.textId);
        return;
    }
    // The caller's name is written only after the port was created.
    result_ = name;
    close(1);
}

}  // namespace pos

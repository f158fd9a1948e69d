/*
 * Runs the pairing progress popup. initWindow starts the pairing worker once, giving it a
 * WindowPairingProgress that knows only the gated window, the clock and a shared pair of
 * mailboxes. The worker's lines and found port go into those mailboxes, followed by a posted
 * message. The handler drains them on the window thread, appending lines to the rich edit and
 * keeping the port in port_. On kDestroy the closing flags are set on both sides, so no more lines
 * are shown, no port is taken and the job is asked to stop.
 */
#include "ui/popups/pop_show_info.h"

#include "app/app_context.h"
#include "base/text.h"
#include "toolkit/controls/rich_edit.h"
#include "toolkit/window/system_messages.h"
#include "ui/window_messages.h"

namespace pos {
namespace {


constexpr wchar_t kInfoBox[] = L"wordedit_showInfo";

// The worker's view of the popup: its gated window and the mailboxes it
// shares with it. Each line is stamped when the worker reports it.
class WindowPairingProgress final : public PairingProgress {
public:
    // Holds shared ownership of the mailboxes and a copy of the gated window, never the popup
    // itself, so it can outlive the popup.
    WindowPairingProgress(tk::GatedWindow window, Clock& clock, std::shared_ptr<CPopShowInfo::Mailboxes> mail)
        : window_(std::move(window)), clock_(clock), mail_(std::move(mail)) {}
    void addInfoLine(const std::wstring& text) override {
        // The line is stamped on the worker's side, at report time rather than on arrival.
        mail_->lines.put(pairingInfoLine(clock_.localTime(), text));
        (void)window_.post(msg::kPairingInfoLine);
    }
    void storePort(const std::wstring& portName) override {
        mail_->port.put(portName);
        (void)window_.post(msg::kPairingPortFound);
    }
    // The close is posted, so the window closes on its own thread.
    void close() override { (void)window_.post(tk::wm::kClose); }

private:
    tk::GatedWindow window_;
    Clock& clock_;
    std::shared_ptr<CPopShowInfo::Mailboxes> mail_;
};

}  // namespace

std::wstring pairingInfoLine(const LocalTime& t, std::wstring_view text) {
    // For example, 9:05:03.007 and "Found" give "09:05:03.007-->Found\n".
    return zeroPadded(t.hour, 2) + L":" + zeroPadded(t.minute, 2) + L":" + zeroPadded(t.second, 2) + L"." +
           zeroPadded(t.milliseconds, 3) + L"-->" + std::wstring(text) + L"\n";
}

CPopShowInfo::CPopShowInfo(PopupContext context, std::wstring pin, const BluetoothDeviceInfo& device)
    : PopupWindow(context, /*endsProgramOnSysClose=*/true) {
    // job_ is created by its member initializer before this body runs.
    job_->pin = std::move(pin);
    job_->device = device;
}

CPopShowInfo::~CPopShowInfo() {
    // Set in the destructor as well as on kDestroy, for a popup whose window never got that far.
    job_->closing = true;
    app().jobs.requestStop(pairingJob_);
}

bool CPopShowInfo::createWindow(tk::WindowHandle owner) {
    using namespace tk::wm;
    return createCentred(owner, text(L"addblue.pairtitle"),
               kWsPopup | kWsVisible | kWsClipSiblings | kWsClipChildren | kWsCaption | kWsSysMenu, 0);
}

void CPopShowInfo::initWindow() {
    // The layout's title is the about box's; this window shows the pairing.
    if (tk::Control* title = paintManager().findControl(L"title_lb")) {
        title->setResourceText(true);
        title->setText(L"addblue.pairtitle");
    }
    if (started_) return;
    // The started_ guard keeps a repeated initWindow from starting a second worker.
    started_ = true;
    job_->progress = std::make_shared<WindowPairingProgress>(gatedWindow(), app().clock(), mail_);
    // A finder supplied in the context takes the place of the app's serial port lookup.
    job_->findSerialPort = context().findBluetoothPort ? context().findBluetoothPort
                                                       : app().serialPortLookup();
    pairingJob_ = StartBluetoothPairing(app().jobs, app().pairingServices(), job_);
    // appendLine stamps the line with the current time, just as the worker's lines are stamped.
    if (pairingJob_ == JobRunner::kNoJob) appendLine(text(L"tip.pairbluetoothfail"));
}

std::intptr_t CPopShowInfo::handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                                bool& handled) {
    if (message == tk::wm::kDestroy) {
        // From here the worker adds nothing and stops at its next look.
        closing_ = true;
        job_->closing = true;
        app().jobs.requestStop(pairingJob_);
    } else if (message == msg::kPairingInfoLine) {
        handled = true;
        // Each message drains every waiting line, so later posts may find nothing left.
        for (const std::wstring& line : mail_->lines.takeAll()) appendStamped(line);
        return 0;
    } else if (message == msg::kPairingPortFound) {
        handled = true;
        // Only the latest port counts, and none is taken once the window is closing.
        if (auto port = mail_->port.takeLatest(); port && !closing_) port_ = std::move(*port);
        return 0;
    }
    return PopupWindow::handleCustomMessage(message, wParam, lParam, handled);
}

bool CPopShowInfo::responseDefaultKeyEvent(unsigned key) {
    if (key == tk::wm::kKeyEscape) {
        // Escape closes with 0.
        close(0);
        return true;
    }
    return PopupWindow::responseDefaultKeyEvent(key);
}

void CPopShowInfo::appendLine(std::wstring_view line) {
    appendStamped(pairingInfoLine(app().clock().localTime(), line));
}

void CPopShowInfo::appendStamped(const std::wstring& line) {
    // After kDestroy, nothing more reaches the rich edit.
    if (closing_) return;
    auto* box = paintManager().find<tk::RichEdit>(kInfoBox);
    if (!box) return;
    box->appendText(line);
    box->scrollToEnd();
}

}  // namespace pos

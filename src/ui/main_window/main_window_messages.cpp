// The messages the engine's workers (and the window itself) send to the main
// window: log lines, animations, the installing page's button rows, the
// attached USB printers for the port list.
#include "ui/main_window/activity_log.h"
#include "app/install_job_end.h"
#include "ui/window_messages.h"
#include "toolkit/window/system_messages.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/main_window_controls.h"

namespace pos {
namespace {

void show(tk::Control* control, bool visible) {
    if (control) control->setVisible(visible);
}

void animate(tk::GifAnim* animation, bool on) {
    if (!animation) return;
    animation->setVisible(on);
    if (on) animation->play();
    else animation->stop();
}

const UiTextMessage* record(std::intptr_t lParam) { return reinterpret_cast<const UiTextMessage*>(lParam); }

}  // namespace

std::intptr_t CMainWnd::handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                            bool& handled) {
    handled = false;
    const bool on = wParam == 1;
    switch (message) {
        case msg::kInstallEnded:
            onInstallEnded(reinterpret_cast<const InstallJobEnd*>(lParam));
            handled = true;
            break;
        case msg::kUsbPrintersRead:
            if (const auto* printers = reinterpret_cast<const std::vector<UsbPrinterRecord>*>(lParam))
                onUsbPrintersRead(*printers);
            handled = true;
            break;
        case msg::kTestPrintAnswer:
            // Shown here, owned by this window: a box the worker showed
            // itself would outlive a closed window and keep the process.
            for (const MailedBox& box : testPrintAnswers_->takeAll()) boxes_.show(handle(), box.text, box.caption, box.flags);
            handled = true;
            break;
        case msg::kStartWatches:
            if (!spoolerWatch_) startWatches();
            handled = true;
            break;
        case msg::kInstallLog:
            if (const UiTextMessage* line = record(lParam))
                appendLogLine(c_->installLog, *line, context_.clock());
            break;
        case msg::kRemovalAnimation:
            animate(c_->removalAnimation, on);
            break;
        case msg::kInstallAnimation:
            animate(c_->installAnimation, on);
            break;
        case msg::kFinishedRow:
            show(c_->finishedRow, on);
            break;
        case msg::kRunningRow:
            show(c_->runningRow, on);
            break;
        case msg::kPrinterButtons:
            show(c_->preferences, on);
            show(c_->properties, on);
            show(c_->testPage, on);
            installSucceeded_ = on;
            if (c_->another) c_->another->setText(on ? L"main.btn.another" : L"main.btn.back");
            break;
        case msg::kNextButton:
            if (c_->next) {
                c_->next->setVisible(on);
                if (const UiTextMessage* r = record(lParam)) {
                    c_->next->setEnabled(r->enableNext != 0);
                    if (!r->text.empty()) c_->next->setText(r->text);
                }
            }
            break;
        case msg::kPreviousButton:
            show(c_->previous, on);
            break;
        case msg::kSelectPage:
            if (c_->tabSwitch) c_->tabSwitch->selectItem(static_cast<int>(wParam));
            break;
        case tk::wm::kShowWindow:
            if (c_->minButton) c_->minButton->needUpdate();
            paintManager().invalidate(tk::Rect{0, 0, paintManager().clientSize().cx, paintManager().clientSize().cy});
            break;
        case tk::wm::kDestroy:
            // A USB read still running has nobody to fill a list for.
            context_.stopUsbPrinterRead();
            // The pages go with the window.
            if (context_.pageSwitch.window == handle()) context_.pageSwitch = PageSwitch{};
            tk::postQuitMessage(0);
            handled = true;
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace pos

// The main window's system messages: the session's end while the install
// job runs (it waits for the job), a close during the job, and USB printers
// plugged in while the wizard is open (when a known receipt printer arrives
// on the settings page, the user may refresh the port list).
#include "app/usb_printer_read.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/main_window_controls.h"
#include "toolkit/window/system_messages.h"
#include "ui/session_end.h"

namespace pos {

std::intptr_t CMainWnd::messageHandler(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                       bool& handled) {
    handled = false;
    // A logoff or shutdown during the install waits for the job's end.
    std::intptr_t answer = 0;
    if (answerSessionEnd(context_.session(), handle(), context_.text(L"tip.sessionblock"), message, wParam,
                         answer)) {
        handled = true;
        return answer;
    }
    if (holdsCloseForJob(message)) {
        handled = true;
        return 0;
    }
    if (message != tk::wm::kDeviceChange) return 0;
    if (wParam != tk::dbt::kDeviceArrival && wParam != tk::dbt::kDeviceRemoveComplete) return 0;
    const std::optional<tk::DeviceChange> change = tk::decodeDeviceChange(lParam);
    if (change && change->deviceType == tk::dbt::kDeviceInterface)
        onDeviceChange(static_cast<std::uint32_t>(wParam), change->devicePath);
    return 0;
}

void CMainWnd::onDeviceChange(std::uint32_t event, std::wstring_view devicePath) {
    if (event != tk::dbt::kDeviceArrival) return;  // a removal changes nothing
    if (!isKnownReceiptPrinterPath(devicePath)) return;
    // Once the install has started the settings page is gone for good: a
    // refreshed port list would change nothing the user can see, and the
    // running job must keep the port it was started with.
    if (context_.installJobRunning() || !c_->tabSwitch || c_->tabSwitch->currentIndex() != 0) return;
    if (dialogs().showMessage(context_.text(L"tip.usbprinterconnected"), context_.text(L"tip.refreshportlist")) == 1)
        fillPortCombo(PortPreference::UsbReceiptPrinter, L"");
}

}  // namespace pos

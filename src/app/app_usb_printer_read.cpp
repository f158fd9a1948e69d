// The read of the attached USB printers for the port combo and the USB
// chooser: on a job of the context's runner, its result handed back in the
// completion message.
#include "app/usb_printer_read.h"

#include "app/app_context.h"
#include "app/window_messages.h"
#include "app/wizard_controls.h"
#include "app/wizard_ui.h"
#include "ports/usb_port_mapping.h"
#include "toolkit/controls/combo.h"

namespace pos {

JobRunner::JobId StartUsbPrinterRead(JobRunner& jobs, UsbServices usb, tk::WindowHandle window,
                                     std::uint32_t message) {
    return jobs.start([usb, window, message](const StopToken& stop) {
        std::vector<UsbPrinterRecord> printers;
        ListAttachedUsbPrinters(usb, printers, stop);
        // After a stop the window is going or gone: nobody waits for the list.
        if (!stop.stopRequested()) (void)tk::sendMessage(window, message, 0, reinterpret_cast<std::intptr_t>(&printers));
    });
}

void AppContext::readUsbPrintersForCombo(const WizardUi& ui, PortPreference preference, std::wstring_view portName) {
    // Until the result comes nothing can be chosen: no row, no port.
    ports.clear();
    if (auto* combo = findInPage<tk::Combo>(ui.pages, L"cbox_port_list")) {
        combo->setText(text(L"main.port.reading"));
        combo->setEnabled(false);
    }
    portRowRequest_ = PortRowRequest{preference, std::wstring(portName)};
    // The running read fills the list for this request too. One that ended
    // without its result reaching the window (none was open) is done with.
    if (usbReadJob_ != JobRunner::kNoJob && jobs.running(usbReadJob_)) return;

    usbReadJob_ = StartUsbPrinterRead(jobs, {platform().deviceSetup, platform().registry}, mainWindow, msg::kUsbPrintersRead);
    // Without a thread the spooler's other ports are still offered.
    if (usbReadJob_ == JobRunner::kNoJob) onUsbPrintersRead(ui, {});
}

void AppContext::stopUsbPrinterRead() noexcept {
    jobs.requestStop(usbReadJob_);
    usbReadJob_ = JobRunner::kNoJob;
}

}  // namespace pos

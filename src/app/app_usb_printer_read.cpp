// The read of the attached USB printers for the port combo and the USB
// chooser: on a job of the context's runner, its result handed back in the
// completion message.
#include "app/usb_printer_read.h"

#include "app/app_context.h"
#include "catalog/known_receipt_printers.h"
#include "devices/usb_vid_pid.h"
#include "ports/usb_port_mapping.h"

namespace pos {

JobRunner::JobId StartUsbPrinterRead(JobRunner& jobs, UsbServices usb, UsbPrintersDelivery deliver) {
    return jobs.start([usb, deliver = std::move(deliver)](const StopToken& stop) {
        std::vector<UsbPrinterRecord> printers;
        ListAttachedUsbPrinters(usb, printers, stop);
        // After a stop the window is going or gone: nobody waits for the list.
        if (!stop.stopRequested()) deliver(printers);
    });
}

bool isSupportedUsbPrinter(const UsbPrinterRecord& record) noexcept {
    return isKnownReceiptPrinter(record.vendorId, record.productId);
}

bool isKnownReceiptPrinterPath(std::wstring_view devicePath) noexcept {
    std::uint16_t vendorId = 0, productId = 0;
    return ParseVidPid(devicePath, vendorId, productId) && isKnownReceiptPrinter(vendorId, productId);
}

bool AppContext::startUsbPrinterRead(tk::WindowHandle window) {
    // Until the result comes nothing can be chosen: no row, no port.
    ports.clear();
    // The running read's result serves this request too. One that ended
    // without its result reaching a window (none was open) is done with.
    if (usbReadJob_ != JobRunner::kNoJob && jobs.running(usbReadJob_)) return true;
    const WizardView& view = services_.view;
    usbReadJob_ = StartUsbPrinterRead(jobs, {platform().deviceSetup, platform().registry},
                                      [&view, window](const std::vector<UsbPrinterRecord>& printers) {
                                          view.usbPrintersRead(window, printers);
                                      });
    return usbReadJob_ != JobRunner::kNoJob;
}

JobRunner::JobId AppContext::startUsbChooserRead(UsbPrintersDelivery deliver) {
    return StartUsbPrinterRead(jobs, {platform().deviceSetup, platform().registry}, std::move(deliver));
}

void AppContext::stopUsbPrinterRead() noexcept {
    jobs.requestStop(usbReadJob_);
    usbReadJob_ = JobRunner::kNoJob;
}

}  // namespace pos

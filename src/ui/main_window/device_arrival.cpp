// USB printers plugged in while the wizard is open: when the receipt
// printer arrives on the settings page, the user may refresh the port list.
#include "devices/usb_vid_pid.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/main_window_controls.h"

namespace pos {
namespace {

constexpr std::uint32_t kDeviceArrival = 0x8000;

}  // namespace

void CMainWnd::onDeviceChange(std::uint32_t event, std::wstring_view devicePath) {
    std::uint16_t vendorId = 0, productId = 0;
    if (!ParseVidPid(devicePath, vendorId, productId)) return;
    if (event != kDeviceArrival) return;  // a removal changes nothing
    if (vendorId != kReceiptPrinterVendorId || productId != kReceiptPrinterProductId) return;
    // Once the install has started the settings page is gone for good: a
    // refreshed port list would change nothing the user can see, and the
    // running job must keep the port it was started with.
    if (context_.installJobRunning() || !c_->tabSwitch || c_->tabSwitch->currentIndex() != 0) return;
    if (dialogs().showMessage(context_.text(L"tip.usbprinterconnected"), context_.text(L"tip.refreshportlist")) == 1)
        context_.fillPortCombo(PortPreference::UsbReceiptPrinter, L"");
}

}  // namespace pos

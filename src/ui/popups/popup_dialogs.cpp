/*
 * Builds each wizard popup on this call's stack over the stored owner. It returns what open
 * returns: the popup's close code, or -1 when its window could not be made.
 */
#include "ui/popups/popup_dialogs.h"

#include "ui/popups/msg_wnd.h"
#include "ui/popups/pop_add_net.h"
#include "ui/popups/pop_search_spp.h"
#include "ui/popups/pop_show_usb.h"

namespace pos {

PopupDialogs::PopupDialogs(PopupContext context, tk::WindowHandle owner, BluetoothDiscovery& discovery)
    : context_(context), owner_(owner), discovery_(discovery) {}

int PopupDialogs::showMessage(std::wstring_view title, std::wstring_view text) {
    return ShowMessageWindow(context_, owner_, title, text);
}

int PopupDialogs::addNetworkPort(std::wstring& portName) {
    CPopAddNet popup(context_, portName);
    return popup.open(owner_);
}

int PopupDialogs::pairBluetoothPrinter(std::wstring& portName) {
    CPopSearchSPP popup(context_, discovery_, portName);
    return popup.open(owner_);
}

int PopupDialogs::chooseUsbPrinter(UsbPrinterRecord& printer) {
    CPopShowUSB popup(context_, printer);
    // The first fill of an empty machine shows no message, so a chooser opened from here stays
    // silent until the user searches again.
    popup.firstFill = true;
    return popup.open(owner_);
}

}  // namespace pos

// The wizard's popups behind the interface the application sees: each call
// opens its popup modally over the owner window (held on this call's
// stack) and returns its close code with the result.
#pragma once

#include "app/app_context.h"
#include "ui/main_window/wizard_dialogs.h"
#include "toolkit/window/window_handle.h"
#include "ui/popups/popup_window.h"

namespace pos {

class PopupDialogs final : public WizardDialogs {
public:
    // discovery: the search state the Bluetooth popup shares with its
    // workers (the context's own in the product).
    PopupDialogs(PopupContext context, tk::WindowHandle owner, BluetoothDiscovery& discovery);

    // The window the popups open over (the main window once it exists).
    void setOwner(tk::WindowHandle owner) noexcept { owner_ = owner; }

    int showMessage(std::wstring_view title, std::wstring_view text) override;
    int addNetworkPort(std::wstring& portName) override;
    int pairBluetoothPrinter(std::wstring& portName) override;
    int chooseUsbPrinter(UsbPrinterRecord& printer) override;

private:
    PopupContext context_;
    tk::WindowHandle owner_;
    BluetoothDiscovery& discovery_;
};

}  // namespace pos

/*
 * Wraps the wizard's main window and its popups in one host object, so the entry code creates and
 * centres the window through MainWindowHost alone. The constructor hands the window the popups;
 * create then makes the window and gives the popups its handle as their owner.
 */
#include "ui/main_window/wizard_main_window.h"

#include "ui/main_window/main_window.h"
#include "ui/popups/popup_dialogs.h"

namespace pos {
namespace {

class WizardMainWindow final : public MainWindowHost {
public:
    WizardMainWindow(AppContext& context, tk::MessageBoxes& boxes, SerialPortLookup findBluetoothPort)
        : window_(context, boxes), dialogs_(PopupContext{context, boxes, std::move(findBluetoothPort)}, tk::WindowHandle{}, context.bluetoothDiscovery) {
        window_.setDialogs(&dialogs_);
    }

    void create(std::wstring_view windowName, std::uint32_t style, std::uint32_t exStyle, int x, int y, int width,
                int height) override {
        // Nothing opens a popup before the window is made.
        (void)window_.create(tk::WindowHandle{}, windowName, style, exStyle, x, y, width, height);
        // Until this point the popups hold an empty owner handle, so they can only be tied to the
        // window once it exists.
        dialogs_.setOwner(window_.handle());
    }
    void centerWindow() override { window_.centerWindow(); }

private:
    CMainWnd window_;
    PopupDialogs dialogs_;
};

}  // namespace

std::unique_ptr<MainWindowHost> makeWizardMainWindow(AppContext& context, tk::MessageBoxes& boxes,
                                                     SerialPortLookup findBluetoothPort) {
    return std::make_unique<WizardMainWindow>(context, boxes, std::move(findBluetoothPort));
}

}  // namespace pos

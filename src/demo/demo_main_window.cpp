/*
 * Wraps the product's wizard main window with the demo's setup. The constructor builds the inner
 * wizard window with the simulated Bluetooth port look-up and owns it. create writes the log
 * heading and the simulated-machine flag into the shared context before the inner window is
 * created. Afterwards, if the context has a main window, it appends an empty log line so the
 * heading heads the log before any install. centerWindow is passed straight through.
 */
#include "demo/demo_main_window.h"

#include "app/app_context.h"
#include "ui/main_window/wizard_main_window.h"

namespace pos::demo {
namespace {

class DemoMainWindow final : public MainWindowHost {
public:
    DemoMainWindow(AppContext& context, tk::MessageBoxes& boxes, std::wstring logHeading,
                   SerialPortLookup findBluetoothPort)
        : context_(context),
          inner_(makeWizardMainWindow(context, boxes, std::move(findBluetoothPort))),
          logHeading_(std::move(logHeading)) {}

    void create(std::wstring_view name, std::uint32_t style, std::uint32_t exStyle, int x, int y, int width,
                int height) override {
        AppContext& context = context_;
        // Both context fields are written before the inner window is created.
        context.installLogHeading = logHeading_;
        context.simulatedMachine = true;
        inner_->create(name, style, exStyle, x, y, width, height);
        // The log starts with the heading, before any install.
        if (context.mainWindow) context.appendInstallLog(L"", false, true);
    }
    void centerWindow() override { inner_->centerWindow(); }

private:
    AppContext& context_;
    // Built in the constructor and owned here; create and centerWindow forward to it.
    std::unique_ptr<MainWindowHost> inner_;
    std::wstring logHeading_;
};

}  // namespace

std::unique_ptr<MainWindowHost> makeDemoMainWindow(AppContext& context, tk::MessageBoxes& boxes,
                                                   std::wstring logHeading, SerialPortLookup findBluetoothPort) {
    return std::make_unique<DemoMainWindow>(context, boxes, std::move(logHeading), std::move(findBluetoothPort));
}

}  // namespace pos::demo

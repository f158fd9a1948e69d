#include "ui/main_window/wizard_main_window.h"

#include "ui/main_window/main_window.h"

namespace pos {
namespace {

class WizardMainWindow final : public MainWindowHost {
public:
    WizardMainWindow(AppContext& context, tk::MessageBoxes& boxes, const WizardDialogsFactory& makeDialogs)
        : window_(context, boxes) {
        if (makeDialogs) dialogs_ = makeDialogs(window_);
        window_.setDialogs(dialogs_.get());
    }

    void create(std::wstring_view windowName, std::uint32_t style, std::uint32_t exStyle, int x, int y, int width,
                int height) override {
        (void)window_.create(tk::WindowHandle{}, windowName, style, exStyle, x, y, width, height);
    }
    void centerWindow() override { window_.centerWindow(); }

private:
    CMainWnd window_;
    // The popups refer to their owner window: they go first.
    std::unique_ptr<WizardDialogs> dialogs_;
};

}  // namespace

std::unique_ptr<MainWindowHost> makeWizardMainWindow(AppContext& context, tk::MessageBoxes& boxes,
                                                     WizardDialogsFactory makeDialogs) {
    return std::make_unique<WizardMainWindow>(context, boxes, makeDialogs);
}

}  // namespace pos

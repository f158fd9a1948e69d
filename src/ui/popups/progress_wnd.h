// The command line's progress window: the program's name as its caption,
// what runs ("Installing RX-POS58 on USB001") beside the installing page's
// busy animation, and the job's latest log line, red when the line is. It has
// no buttons; a close asked for while the job runs is ignored, since the
// command's result is the job's. It closes itself when the job has ended.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "cli/progress_window.h"
#include "ui/popups/popup_window.h"

namespace pos {

class CProgressWnd final : public PopupWindow, public cli::ProgressWindow {
public:
    explicit CProgressWnd(PopupContext context);

    [[nodiscard]] std::wstring getWindowClassName() const override { return L"ProgressWnd"; }
    [[nodiscard]] std::wstring getSkinFile() override { return L"XML_PROGRESS"; }
    bool createWindow(tk::WindowHandle owner) override;
    void initWindow() override;
    std::intptr_t messageHandler(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                 bool& handled) override;
    std::intptr_t handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                      bool& handled) override;

    // --- cli::ProgressWindow
    bool showRunning(std::wstring_view runningLine) override;
    [[nodiscard]] tk::WindowHandle logWindow() const override { return handle(); }
    void runUntilClosed() override;
    void jobEnded() override;

private:
    void showLogLine(std::wstring_view line, bool red);

    std::wstring running_;
    bool ended_ = false;  // the job has ended: the window may close (its own thread only)
};

// The factory the product's entry passes to the command line.
[[nodiscard]] std::unique_ptr<cli::ProgressWindow> makeProgressWindow(AppContext& app, tk::MessageBoxes& boxes);

}  // namespace pos

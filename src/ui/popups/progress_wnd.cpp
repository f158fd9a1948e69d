#include "ui/popups/progress_wnd.h"

#include "app/app_context.h"
#include "ui/window_messages.h"
#include "toolkit/window/system_messages.h"
#include "ui/session_end.h"

namespace pos {
namespace {

constexpr wchar_t kRunning[] = L"progress_running";
constexpr wchar_t kLogLine[] = L"progress_logline";
constexpr wchar_t kRedText[] = L"#FFFF0000";
constexpr wchar_t kPlainText[] = L"#FF333333";

// A log text as one line: its lines as the log file has them, side by side.
std::wstring oneLine(std::wstring_view text) {
    std::wstring out;
    for (const std::wstring& line : logFileLines(text)) out += (out.empty() ? L"" : L" ") + line;
    return out;
}

}  // namespace

CProgressWnd::CProgressWnd(PopupContext context) : PopupWindow(context, /*endsProgramOnSysClose=*/false) {}

bool CProgressWnd::createWindow(tk::WindowHandle owner) {
    // A window of its own on the taskbar, named as the program.
    return createCentred(owner, text(L"mainTitle"), tk::wm::kWsPopup | tk::wm::kWsClipChildren, 0);
}

void CProgressWnd::initWindow() { setControlText(kRunning, running_); }

bool CProgressWnd::showRunning(std::wstring_view runningLine) {
    running_ = std::wstring(runningLine);
    return createWindow(tk::WindowHandle{});
}

void CProgressWnd::runUntilClosed() {
    (void)showModal();
    // The loop can end with the window still open (a quit message): it goes
    // now, so the job's later lines find no window to wait for.
    if (isAlive()) {
        ended_ = true;
        (void)sendMessage(tk::wm::kClose, 0, 0);
    }
}

void CProgressWnd::jobEnded() { (void)postMessage(msg::kProgressJobEnded); }

void CProgressWnd::showLogLine(std::wstring_view line, bool red) {
    tk::Control* label = paintManager().findControl(kLogLine);
    if (!label) return;
    label->setAttribute(L"textcolor", red ? kRedText : kPlainText);
    label->setText(line);
}

std::intptr_t CProgressWnd::messageHandler(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                           bool& handled) {
    // Escape, Alt+F4 and the system menu all come here as a close: the job
    // cannot be stopped half way, so the window stays until it ends.
    if (message == tk::wm::kClose && !ended_) {
        handled = true;
        return 0;
    }
    // A logoff or shutdown waits for the job as a close does.
    std::intptr_t answer = 0;
    if (answerSessionEnd(app().session(), handle(), text(L"tip.sessionblock"), message, wParam, answer)) {
        handled = true;
        return answer;
    }
    return PopupWindow::messageHandler(message, wParam, lParam, handled);
}

std::intptr_t CProgressWnd::handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                                bool& handled) {
    handled = false;
    if (message == msg::kInstallLog) {
        handled = true;
        const auto* line = reinterpret_cast<const UiTextMessage*>(lParam);
        // The window shows one line: a cleared log empties it, a blank line
        // (the log's separator) keeps the one before.
        if (line && line->clear) showLogLine(L"", false);
        else if (line && !line->text.empty()) showLogLine(oneLine(line->text), line->red != 0);
    } else if (message == msg::kProgressJobEnded) {
        handled = true;
        ended_ = true;
        close(0);
    }
    // The animation runs for as long as the window shows: the job's own
    // animation messages (install, removal) change nothing here.
    return 0;
}

std::unique_ptr<cli::ProgressWindow> makeProgressWindow(AppContext& app, tk::MessageBoxes& boxes) {
    return std::make_unique<CProgressWnd>(PopupContext{app, boxes});
}

}  // namespace pos

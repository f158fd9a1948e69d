#include "ui/popups/msg_wnd.h"

#include "app/app_context.h"
#include "toolkit/window/system_messages.h"

namespace pos {

CMsgWnd::CMsgWnd(PopupContext context, std::wstring_view title, std::wstring_view text)
    : PopupWindow(context, /*endsProgramOnSysClose=*/false), title_(title), text_(text) {}

void CMsgWnd::initWindow() {
    // Without a title of its own the window is captioned like every message
    // box of the program, in the user's language.
    if (tk::Control* title = paintManager().findControl(L"MessageTitle")) {
        title->setResourceText(title_.empty());
        title->setText(title_.empty() ? std::wstring(L"tip.dlgtitle") : title_);
    }
    if (!text_.empty()) setControlText(L"MessageText", text_);
}

void CMsgWnd::onClick(tk::Notification& n) {
    if (n.senderIs(L"confirm_btn")) close(1);
    else if (n.senderIs(L"cancel_btn")) close(0);
    else PopupWindow::onClick(n);
}

bool CMsgWnd::createWindow(tk::WindowHandle owner) {
    return createCentred(owner, L"", tk::wm::kWsPopup | tk::wm::kWsClipChildren, tk::wm::kWsExToolWindow);
}

int ShowMessageWindow(PopupContext context, tk::WindowHandle owner, std::wstring_view title, std::wstring_view text) {
    CMsgWnd window(context, title, text);
    return window.open(owner);
}

}  // namespace pos

#include "ui/popups/msg_wnd.h"

#include "app/app_context.h"
#include "toolkit/window/system_messages.h"

namespace pos {

CMsgWnd::CMsgWnd(PopupContext context, std::wstring_view title, std::wstring_view text)
    : PopupWindow(context, /*endsProgramOnSysClose=*/false), title_(title), text_(text) {}

void CMsgWnd::initWindow() {
    // The layout's title is one fixed language; the window speaks the user's.
    setControlText(L"MessageTitle", title_.empty() ? text(L"msg.title") : title_);
    if (!text_.empty()) setControlText(L"MessageText", text_);
}

void CMsgWnd::onClick(tk::Notification& n) {
    if (n.senderIs(L"confirm_btn")) close(1);
    else if (n.senderIs(L"cancel_btn")) close(0);
    else PopupWindow::onClick(n);
}

int ShowMessageWindow(PopupContext context, tk::WindowHandle owner, std::wstring_view title, std::wstring_view text) {
    CMsgWnd window(context, title, text);
    return window.run(owner, L"", tk::wm::kWsPopup | tk::wm::kWsClipChildren, tk::wm::kWsExToolWindow);
}

}  // namespace pos

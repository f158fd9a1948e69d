// The two-button message window: a title, a text, "confirm_btn" (1) and
// "cancel_btn" or the close button (0).
#pragma once

#include <string>
#include <string_view>

#include "ui/popups/popup_window.h"

namespace pos {

class CMsgWnd final : public PopupWindow {
public:
    CMsgWnd(PopupContext context, std::wstring_view title, std::wstring_view text);

    [[nodiscard]] std::wstring getWindowClassName() const override { return L"MsgWnd"; }
    [[nodiscard]] std::wstring getSkinFile() override { return L"XML_MSG"; }
    bool createWindow(tk::WindowHandle owner) override;
    void initWindow() override;
    void onClick(tk::Notification& n) override;

private:
    std::wstring title_;
    std::wstring text_;
};

// Opens the message window over the owner and returns its close code. An
// empty title shows "tip.dlgtitle" in the user's language; an empty text
// leaves the layout's.
int ShowMessageWindow(PopupContext context, tk::WindowHandle owner, std::wstring_view title, std::wstring_view text);

}  // namespace pos

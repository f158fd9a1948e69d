// What the wizard's popups share: each is a skinned modal window over its
// opener, owned by the code that opens it (on its stack), that shows its
// message boxes owned by itself with the caption of "tip.dlgtitle" and the
// information icon. The system menu's Close on any popup but the message
// window ends the whole program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_context.h"
#include "toolkit/message_box.h"
#include "toolkit/window/window_impl_base.h"

namespace pos {

class AppContext;

// What every popup is built on: the application context (texts, platform)
// and the message box service; the look-up of a paired printer's serial
// port is the system's unless given.
struct PopupContext {
    AppContext& app;
    tk::MessageBoxes& boxes;
    SerialPortLookup findBluetoothPort = {};
};

class PopupWindow : public tk::WindowImplBase {
public:
    // endsProgramOnSysClose: SC_CLOSE posts the quit message (code 0)
    // instead of closing the popup.
    PopupWindow(PopupContext context, bool endsProgramOnSysClose);

    // Creates the popup's window over its owner (with the popup's own class
    // name, styles and extended styles) and centres it; false when no window
    // could be made.
    virtual bool createWindow(tk::WindowHandle owner) = 0;
    // Creates the window and runs it modally: the close code, or -1 when no
    // window could be made.
    int open(tk::WindowHandle owner);

    std::intptr_t onSysCommand(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                               bool& handled) override;

protected:
    bool createCentred(tk::WindowHandle owner, std::wstring_view name, std::uint32_t style, std::uint32_t exStyle);
    // An information box with the text of an id and the "tip.dlgtitle" caption.
    int showTip(std::wstring_view textId);
    // A plain OK box with the caption of "mainTitle".
    int showPlainBox(std::wstring_view textId);
    [[nodiscard]] std::wstring text(std::wstring_view id) const;
    // The text of a control; empty when the layout has no such control.
    [[nodiscard]] std::wstring controlText(std::wstring_view name);
    void setControlText(std::wstring_view name, std::wstring_view text);
    [[nodiscard]] AppContext& app() const noexcept { return context_.app; }
    [[nodiscard]] tk::MessageBoxes& boxes() const noexcept { return context_.boxes; }
    [[nodiscard]] const PopupContext& context() const noexcept { return context_; }

private:
    PopupContext context_;
    bool endsProgramOnSysClose_;
};

}  // namespace pos

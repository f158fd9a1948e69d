/*
 * Implements the shared popup base. The toolkit's resources come from the application context.
 * open creates the window and then runs it modally. The helpers look texts up in the application's
 * table and show message boxes through the context's box service, owned by the popup's own window.
 */
#include "ui/popups/popup_window.h"

#include "app/app_context.h"
#include "toolkit/window/system_messages.h"

namespace pos {

PopupWindow::PopupWindow(PopupContext context, bool endsProgramOnSysClose)
    : tk::WindowImplBase(context.app.resources()), context_(context), endsProgramOnSysClose_(endsProgramOnSysClose) {}

// A failed create never reaches showModal, so no modal loop runs without a window.
int PopupWindow::open(tk::WindowHandle owner) { return createWindow(owner) ? showModal() : -1; }

bool PopupWindow::createCentred(tk::WindowHandle owner, std::wstring_view name, std::uint32_t style,
                                std::uint32_t exStyle) {
    if (!create(owner, name, style, exStyle)) return false;
    centerWindow();
    return true;
}

std::intptr_t PopupWindow::onSysCommand(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                        bool& handled) {
    // Windows uses the low four bits of wParam itself, so they are masked off before comparing
    // with the close command.
    if (endsProgramOnSysClose_ && (wParam & 0xFFF0) == tk::wm::kScClose) {
        tk::postQuitMessage(0);
        handled = true;
        return 0;
    }
    return tk::WindowImplBase::onSysCommand(message, wParam, lParam, handled);
}

int PopupWindow::showTip(std::wstring_view textId) {
    return context_.boxes.show(handle(), text(textId), text(L"tip.dlgtitle"), tk::mb::kIconInformation);
}

int PopupWindow::showPlainBox(std::wstring_view textId) {
    return context_.boxes.show(handle(), text(textId), text(L"mainTitle"), tk::mb::kOk);
}

std::wstring PopupWindow::text(std::wstring_view id) const { return context_.app.text(id); }

std::wstring PopupWindow::controlText(std::wstring_view name) {
    const tk::Control* c = paintManager().findControl(name);
    return c ? c->text() : std::wstring();
}

void PopupWindow::setControlText(std::wstring_view name, std::wstring_view value) {
    // A name the layout lacks is ignored without any effect.
    if (tk::Control* c = paintManager().findControl(name)) c->setText(value);
}

}  // namespace pos

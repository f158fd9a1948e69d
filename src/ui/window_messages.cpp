/*
 * Turns each WizardView report into a synchronous send of the matching program message to the
 * named window. Records travel by address, which holds because the send returns only after the
 * window has handled them.
 */
#include "ui/window_messages.h"

namespace pos {
namespace {

std::uint32_t messageOf(WizardPart part) {
    switch (part) {
        case WizardPart::RemovalAnimation: return msg::kRemovalAnimation;
        case WizardPart::InstallAnimation: return msg::kInstallAnimation;
        case WizardPart::FinishedRow: return msg::kFinishedRow;
        case WizardPart::RunningRow: return msg::kRunningRow;
        case WizardPart::PrinterButtons: return msg::kPrinterButtons;
    }
    // Reached only for a value outside the enumeration; it yields 0.
    return 0;
}

}  // namespace

void WindowMessageView::logLine(tk::WindowHandle window, std::wstring_view text, bool red, bool clear) const {
    // enableNext is 1 in every record, and red and clear become 0 or 1. For example, logLine(w,
    // L"x", true, false) sends {L"x", 1, 0, 1}.
    UiTextMessage message{std::wstring(text), static_cast<std::uint8_t>(red ? 1 : 0),
                          static_cast<std::uint8_t>(clear ? 1 : 0), 1};
    tk::sendMessage(window, msg::kInstallLog, 0, reinterpret_cast<std::intptr_t>(&message));
}

void WindowMessageView::show(tk::WindowHandle window, WizardPart part, bool on) const {
    // on becomes wParam 1 or 0, matching the start/stop and show/hide pairs in the header.
    tk::sendMessage(window, messageOf(part), on ? 1 : 0, 0);
}

void WindowMessageView::selectPage(tk::WindowHandle window, int page) const {
    tk::sendMessage(window, msg::kSelectPage, static_cast<std::uintptr_t>(page), 0);
}

void WindowMessageView::installEnded(tk::WindowHandle window, const InstallJobEnd& end) const {
    tk::sendMessage(window, msg::kInstallEnded, 0, reinterpret_cast<const std::intptr_t>(&end));
}

void WindowMessageView::usbPrintersRead(tk::WindowHandle window, const std::vector<UsbPrinterRecord>& printers) const {
    tk::sendMessage(window, msg::kUsbPrintersRead, 0, reinterpret_cast<std::intptr_t>(&printers));
}

}  // namespace pos

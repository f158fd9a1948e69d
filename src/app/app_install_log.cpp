#include "app/app_install_log.h"

#include "app/ui_text_message.h"
#include "app/window_messages.h"
#include "platform/error_text.h"

namespace pos {

std::wstring AppInstallLog::text(std::wstring_view id) const { return resources_.getText(id); }

void AppInstallLog::append(std::wstring_view line, bool red, bool clear) {
    // Clearing empties the pane only: the file keeps every earlier install.
    if (file_ && !clear) file_->write(line, red);
    sendInstallLogLine(window_, line, red, clear);
}

std::wstring AppInstallLog::errorText(std::uint32_t code) const {
    return systemErrorText(errors_, languageId_, code);
}

void sendInstallLogLine(tk::WindowHandle window, std::wstring_view text, bool red, bool clear) {
    UiTextMessage message{std::wstring(text), static_cast<std::uint8_t>(red ? 1 : 0),
                          static_cast<std::uint8_t>(clear ? 1 : 0), 1};
    tk::sendMessage(window, msg::kInstallLog, 0, reinterpret_cast<std::intptr_t>(&message));
}

}  // namespace pos

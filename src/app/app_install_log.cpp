#include "app/app_install_log.h"

#include "platform/error_text.h"

namespace pos {

std::wstring AppInstallLog::text(std::wstring_view id) const { return resources_.getText(id); }

void AppInstallLog::append(std::wstring_view line, bool red, bool clear) {
    // Clearing empties the pane only: the file keeps every earlier install.
    if (file_ && !clear) file_->write(line, red);
    view_.logLine(window_, line, red, clear);
}

std::wstring AppInstallLog::errorText(std::uint32_t code) const {
    return systemErrorText(errors_, languageId_, code);
}

}  // namespace pos

// The install log of the main window as workers write it: lines sent to the
// window (message 752) and, when there is one, to the log file; texts from
// the text table, error texts in the language of the context.
#pragma once

#include "base/install_log.h"
#include "engine/log_file.h"
#include "platform/error_texts.h"
#include "formats/resources/resource_manager.h"
#include "toolkit/window/window_handle.h"

namespace pos {

class AppInstallLog final : public InstallLog {
public:
    AppInstallLog(const tk::ResourceManager& resources, ErrorTexts& errors, std::uint16_t languageId,
                  tk::WindowHandle window, LogFile* file = nullptr)
        : resources_(resources), errors_(errors), languageId_(languageId), window_(window), file_(file) {}

    [[nodiscard]] std::wstring text(std::wstring_view id) const override;
    using InstallLog::text;
    void append(std::wstring_view line, bool red, bool clear) override;
    [[nodiscard]] std::wstring errorText(std::uint32_t code) const override;

private:
    const tk::ResourceManager& resources_;
    ErrorTexts& errors_;
    std::uint16_t languageId_;
    tk::WindowHandle window_;
    LogFile* file_;
};

// Sends one log line to the window, synchronously.
void sendInstallLogLine(tk::WindowHandle window, std::wstring_view text, bool red, bool clear);

}  // namespace pos

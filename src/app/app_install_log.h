// The install log of the main window as workers write it: lines shown on the
// window through the view and, when there is one, written to the log file;
// texts from the text table, error texts in the language of the context.
#pragma once

#include "app/wizard_view.h"
#include "base/install_log.h"
#include "engine/log_file.h"
#include "platform/error_texts.h"
#include "formats/resources/resource_manager.h"
#include "toolkit/window/window_handle.h"

namespace pos {

class AppInstallLog final : public InstallLog {
public:
    AppInstallLog(const tk::ResourceManager& resources, ErrorTexts& errors, std::uint16_t languageId,
                  const WizardView& view, tk::WindowHandle window, LogFile* file = nullptr)
        : resources_(resources), errors_(errors), languageId_(languageId), view_(view), window_(window), file_(file) {}

    [[nodiscard]] std::wstring text(std::wstring_view id) const override;
    using InstallLog::text;
    void append(std::wstring_view line, bool red, bool clear) override;
    [[nodiscard]] std::wstring errorText(std::uint32_t code) const override;

private:
    const tk::ResourceManager& resources_;
    ErrorTexts& errors_;
    std::uint16_t languageId_;
    const WizardView& view_;
    tk::WindowHandle window_;
    LogFile* file_;
};

class AppContext;

// The lines that open a run's log file, when its preparation has something
// to say: the maker's folder passed over (first), another process holding
// the file asked for, folders moved aside.
void writeLogFileNotes(AppContext& context, const PreparedLogFile& prepared);

}  // namespace pos

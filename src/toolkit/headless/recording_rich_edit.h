// A rich-text pane in memory: keeps the text as runs with the colour they
// were appended in, so tests read back what the log pane shows.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "toolkit/controls/rich_edit_pane.h"

namespace pos::tk {

class RecordingRichEdit final : public RichEditPane {
public:
    struct Run {
        std::wstring text;
        std::uint32_t color = 0;
        CharFormat format;
    };

    void setText(std::wstring_view text) override;
    void setSelectionCharFormat(const CharFormat& format, std::uint32_t scfFlags) override;
    void appendText(std::wstring_view text) override;
    void scrollToEnd() override;

    [[nodiscard]] std::vector<Run> runs() const;
    [[nodiscard]] std::wstring text() const;
    [[nodiscard]] int scrollCount() const;
    [[nodiscard]] std::uint32_t lastScfFlags() const;

private:
    mutable std::mutex mutex_;
    std::vector<Run> runs_;
    CharFormat selection_;
    std::uint32_t lastScf_ = 0;
    int scrolls_ = 0;
};

}  // namespace pos::tk

// A rich-text pane: text as runs, each with the character format it was
// appended in. It is the model everywhere; on Windows a native rich edit
// shows it (selectable, copyable) and receives every change as well.
#pragma once

#include <string>
#include <vector>

#include "toolkit/controls/control.h"
#include "toolkit/controls/rich_edit_pane.h"

namespace pos::tk {

class RichEdit : public Control, public RichEditPane {
public:
    struct Run {
        std::wstring text;
        CharFormat format;
        [[nodiscard]] std::uint32_t color() const noexcept { return format.color; }
    };

    RichEdit();
    [[nodiscard]] std::wstring_view className() const override { return L"RichEdit"; }
    void setAttribute(std::wstring_view name, std::wstring_view value) override;
    [[nodiscard]] bool wantsPeer() const override { return true; }
    void peerAttached() override;

    // RichEditPane
    void setText(std::wstring_view text) override;
    void setSelectionCharFormat(const CharFormat& format, std::uint32_t scfFlags) override;
    void appendText(std::wstring_view text) override;
    void scrollToEnd() override;

    [[nodiscard]] const std::vector<Run>& runs() const noexcept { return runs_; }
    [[nodiscard]] std::wstring allText() const;
    [[nodiscard]] int scrollToEndCount() const noexcept { return scrolls_; }
    [[nodiscard]] bool readOnly() const noexcept { return readOnly_; }
    [[nodiscard]] bool multiLine() const noexcept { return multiLine_; }
    [[nodiscard]] bool hasVScrollBar() const noexcept { return vscroll_; }
    [[nodiscard]] const std::wstring& tipValue() const noexcept { return tipValue_; }

protected:
    void paintText(Painter& painter) override;

private:
    [[nodiscard]] RichEditPane* nativePane() const;

    std::vector<Run> runs_;
    CharFormat selection_;
    int scrolls_ = 0;
    bool readOnly_ = false;
    bool multiLine_ = true;
    bool rich_ = true;
    bool vscroll_ = false;
    bool hscroll_ = false;
    bool autoVScroll_ = false;
    bool autoHScroll_ = false;
    bool password_ = false;
    std::wstring tipValue_;
};

}  // namespace pos::tk

/*
 * Records rich-edit calls in memory under one mutex. setSelectionCharFormat stores the format that
 * later setText and appendText give their runs, and appends merge into the last run when the
 * colour matches. Readers get copies or counts taken under the lock.
 */
#include "toolkit/headless/recording_rich_edit.h"

namespace pos::tk {

void RecordingRichEdit::setText(std::wstring_view text) {
    std::lock_guard lock(mutex_);
    runs_.clear();
    // An empty text leaves no runs at all, so runs() comes back empty rather than holding one
    // empty run.
    if (!text.empty()) runs_.push_back(Run{std::wstring(text), selection_.color, selection_});
}

void RecordingRichEdit::setSelectionCharFormat(const CharFormat& format, std::uint32_t scfFlags) {
    std::lock_guard lock(mutex_);
    selection_ = format;
    // Only the latest flags are kept.
    lastScf_ = scfFlags;
}

void RecordingRichEdit::appendText(std::wstring_view text) {
    std::lock_guard lock(mutex_);
    if (text.empty()) return;
    // Adjacent appends in the same colour form one run.
    if (!runs_.empty() && runs_.back().color == selection_.color) {
        runs_.back().text.append(text);
        return;
    }
    runs_.push_back(Run{std::wstring(text), selection_.color, selection_});
}

void RecordingRichEdit::scrollToEnd() {
    std::lock_guard lock(mutex_);
    ++scrolls_;
}

std::vector<RecordingRichEdit::Run> RecordingRichEdit::runs() const {
    std::lock_guard lock(mutex_);
    return runs_;
}

std::wstring RecordingRichEdit::text() const {
    std::lock_guard lock(mutex_);
    std::wstring all;
    for (const auto& r : runs_) all += r.text;
    return all;
}

int RecordingRichEdit::scrollCount() const {
    std::lock_guard lock(mutex_);
    return scrolls_;
}

std::uint32_t RecordingRichEdit::lastScfFlags() const {
    std::lock_guard lock(mutex_);
    return lastScf_;
}

}  // namespace pos::tk

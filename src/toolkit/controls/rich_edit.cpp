/*
 * Implements RichEdit. It keeps its text as runs_, each pairing text with the CharFormat that was
 * current when the text was added, and mirrors every change to a native pane when one is attached
 * as peer_. peerAttached() replays the runs into a new pane. Without a pane, paintText draws the
 * plain text, or the tip when there is no text.
 */
#include "toolkit/controls/rich_edit.h"

#include "base/text.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk {

RichEdit::RichEdit() {
    bkColor_ = 0xFFFFFFFFu;
    textPadding_ = Rect{4, 4, 4, 4};
}

void RichEdit::setAttribute(std::wstring_view name, std::wstring_view value) {
    const std::wstring key = toLowerAscii(name);
    // Every key, recognised or not, also reaches Control::setAttribute.
    if (key == L"readonly") readOnly_ = parseBool(value);
    else if (key == L"rich") rich_ = parseBool(value);
    else if (key == L"mutiline" || key == L"multiline") multiLine_ = parseBool(value);
    else if (key == L"vscrollbar") vscroll_ = parseBool(value);
    else if (key == L"hscrollbar") hscroll_ = parseBool(value);
    else if (key == L"autovscroll") autoVScroll_ = parseBool(value);
    else if (key == L"autohscroll") autoHScroll_ = parseBool(value);
    else if (key == L"password") password_ = parseBool(value);
    else if (key == L"tipvalue") tipValue_ = std::wstring(value);
    if (key == L"text") {
        // The layout's text is the pane's content, not a text id.
        Control::setAttribute(name, value);
        textIsLayoutId_ = false;
        return;
    }
    Control::setAttribute(name, value);
}

// Returns null when no peer is attached or when the peer is not a RichEditPane.
RichEditPane* RichEdit::nativePane() const { return dynamic_cast<RichEditPane*>(peer_.get()); }

void RichEdit::peerAttached() {
    RichEditPane* pane = nativePane();
    if (!pane) return;
    pane->setText(L"");
    // Each run's format is set before its text is appended, so the pane rebuilds the same
    // formatting run by run.
    for (const Run& r : runs_) {
        pane->setSelectionCharFormat(r.format, kScfSelectionWord);
        pane->appendText(r.text);
    }
    // Restores the current format afterwards so that later appends keep using it.
    pane->setSelectionCharFormat(selection_, kScfSelectionWord);
}

void RichEdit::setText(std::wstring_view text) {
    text_ = std::wstring(text);
    runs_.clear();
    // The whole text becomes one run in the current format; empty text leaves no runs.
    if (!text.empty()) runs_.push_back(Run{std::wstring(text), selection_});
    if (RichEditPane* pane = nativePane()) pane->setText(text);
    invalidate();
}

void RichEdit::setSelectionCharFormat(const CharFormat& format, std::uint32_t scfFlags) {
    selection_ = format;
    if (RichEditPane* pane = nativePane()) pane->setSelectionCharFormat(format, scfFlags);
}

void RichEdit::appendText(std::wstring_view text) {
    if (text.empty()) return;
    // Only colour, height and effects are compared; when they match, the last run is extended
    // instead of a new run being started.
    if (!runs_.empty() && runs_.back().format.color == selection_.color &&
        runs_.back().format.heightTwips == selection_.heightTwips && runs_.back().format.effects == selection_.effects)
        runs_.back().text.append(text);
    else
        runs_.push_back(Run{std::wstring(text), selection_});
    text_.append(text);
    if (RichEditPane* pane = nativePane()) pane->appendText(text);
    invalidate();
}

void RichEdit::scrollToEnd() {
    // Counted even without a pane; scrollToEndCount() reports the total.
    ++scrolls_;
    if (RichEditPane* pane = nativePane()) pane->scrollToEnd();
}

std::wstring RichEdit::allText() const {
    std::wstring all;
    for (const Run& r : runs_) all += r.text;
    return all;
}

void RichEdit::paintText(Painter& painter) {
    if (peer_) return;  // the native rich edit draws itself
    const std::wstring all = allText();
    // When there is no content, tipValue_ is shown in grey instead.
    const std::wstring& shown = all.empty() ? tipValue_ : all;
    if (shown.empty()) return;
    painter.drawText(rect_.deflated(scale(textPadding_)), shown, fontSpec(),
                     all.empty() ? 0xFFA0A0A0u : currentTextColor(), textfmt::kLeft | textfmt::kWordBreak);
}

}  // namespace pos::tk

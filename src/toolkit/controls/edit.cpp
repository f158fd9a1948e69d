/*
 * A single-line text entry built on Label. Text enters by two routes: typeText filters it through
 * the numberonly and maxchar rules and stores it with setText, and nativeTextChanged stores the
 * native edit's text as it is. Both routes send "textchanged" only when the stored text differs.
 * setText copies the text into the native peer when one exists. Painting draws the text here only
 * when there is no peer, and draws a blue border while the edit has focus.
 */
#include "toolkit/controls/edit.h"

#include "base/text.h"
#include "toolkit/window/notification.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk {

Edit::Edit() {
    bkColor_ = 0xFFFFFFFFu;
    borderColor_ = 0xFFA0A0A0u;
    borderSize_ = 1;
    textPadding_ = Rect{4, 3, 4, 3};
}

void Edit::setAttribute(std::wstring_view name, std::wstring_view value) {
    const std::wstring key = toLowerAscii(name);
    // The value is clamped to 0..0x7FFF. A value that does not parse keeps the current limit. With
    // 0, filtered always returns an empty string.
    if (key == L"maxchar") maxChar_ = std::clamp(parseInt(value).value_or(maxChar_), 0, 0x7FFF);
    else if (key == L"numberonly") numberOnly_ = parseBool(value);
    else if (key == L"readonly") readOnly_ = parseBool(value);
    else if (key == L"password") password_ = parseBool(value);
    // Every key, including the four handled above, is also passed on to Label.
    Label::setAttribute(name, value);
    // This runs after the base call, so for the text key it is the last write to the flag.
    if (key == L"text") textIsLayoutId_ = false;  // an edit holds what the user typed, never a text id
}

void Edit::activate() {
    if (enabled_ && manager_) manager_->setFocus(this);
}

void Edit::setFocused(bool on) {
    Label::setFocused(on);
    if (on && peer_) peer_->setFocus();
}

void Edit::setText(std::wstring_view text) {
    Label::setText(text);
    // The peer is compared with text_ as Label stored it, not with the argument, so an unchanged
    // peer is not set again.
    if (peer_ && peer_->text() != text_) peer_->setText(text_);
}

// On attach the peer starts out holding the control's current text.
void Edit::peerAttached() { peer_->setText(text_); }

void Edit::paintBorder(Painter& painter) {
    if (focused_ && enabled_ && borderColor_ && borderSize_ > 0) {
        // The focus border replaces the normal one. Its width is never below 1 pixel after
        // scaling.
        painter.drawBorder(rect_, std::max(1, scale(borderSize_)), 0xFF3B9FE1u, scale(borderRound_));
        return;
    }
    Label::paintBorder(painter);
}

std::wstring Edit::filtered(std::wstring_view typed) const {
    std::wstring out;
    for (wchar_t c : typed) {
        // Non-digits are dropped before the length check, so they use up none of the limit. For
        // example, with maxchar 3, "a1b234" becomes "123".
        if (numberOnly_ && (c < L'0' || c > L'9')) continue;
        // Once the limit is reached, the rest of the input is cut off, not skipped.
        if (static_cast<int>(out.size()) >= maxChar_) break;
        out.push_back(c);
    }
    return out;
}

void Edit::typeText(std::wstring_view typed) {
    if (!enabled_ || readOnly_) return;
    const std::wstring next = filtered(typed);
    // If filtering leaves the text as it was, nothing is stored and no notification is sent.
    if (next == text_) return;
    setText(next);
    if (manager_) manager_->sendNotify(this, notify::kTextChanged);
}

void Edit::nativeTextChanged(std::wstring_view text) {
    if (text == text_) return;
    // This stores the text directly, with no setText and no filtering, so nothing is copied back
    // into the peer.
    text_ = std::wstring(text);
    textIsLayoutId_ = false;
    if (manager_) manager_->sendNotify(this, notify::kTextChanged);
}

void Edit::paintText(Painter& painter) {
    if (peer_) return;  // the native edit draws itself
    // Password mode shows one asterisk for each wchar_t of the text.
    std::wstring shown = password_ ? std::wstring(text_.size(), L'*') : text_;
    if (shown.empty()) return;
    painter.drawText(rect_.deflated(scale(textPadding_)), shown, fontSpec(), currentTextColor(),
                     textfmt::kLeft | textfmt::kVCenter | textfmt::kSingleLine | textfmt::kNoPrefix);
}

}  // namespace pos::tk

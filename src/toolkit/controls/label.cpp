/*
 * Label draws its text in the padded rectangle with its text format. Button adds a state, worked
 * out by state(), that picks the background colour, the picture, the border and the text colour.
 * Each per-state setting falls back toward the plain one when it is unset (zero or an empty
 * image). activate sends "click". Every attribute is parsed here and then also passed to Label.
 */
#include "toolkit/controls/label.h"

#include "base/text.h"
#include "toolkit/window/notification.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk {

// Labels default to left-aligned, vertically centred, single-line text with no prefix handling.
Label::Label() { textFormat_ = textfmt::kLeft | textfmt::kVCenter | textfmt::kSingleLine | textfmt::kNoPrefix; }

void Label::paintText(Painter& painter) {
    const std::wstring text = displayText();
    if (text.empty()) return;
    painter.drawText(rect_.deflated(scale(textPadding_)), text, fontSpec(), currentTextColor(), textFormat_);
}

Button::Button() { textFormat_ = textfmt::kCenter | textfmt::kVCenter | textfmt::kSingleLine | textfmt::kNoPrefix; }

void Button::setAttribute(std::wstring_view name, std::wstring_view value) {
    const std::wstring key = toLowerAscii(name);
    if (key == L"normalimage") normalImage_ = parseImage(value);
    else if (key == L"hotimage") hotImage_ = parseImage(value);
    else if (key == L"pushedimage") pushedImage_ = parseImage(value);
    else if (key == L"disabledimage") disabledImage_ = parseImage(value);
    else if (key == L"focusedimage") focusedImage_ = parseImage(value);
    else if (key == L"stateimage") stateImage_ = parseImage(value);
    else if (key == L"statecount") stateCount_ = std::clamp(parseInt(value).value_or(0), 0, 16);
    else if (key == L"hotbkcolor") hotBkColor_ = parseColor(value).value_or(hotBkColor_);
    else if (key == L"pushedbkcolor") pushedBkColor_ = parseColor(value).value_or(pushedBkColor_);
    else if (key == L"disabledbkcolor") disabledBkColor_ = parseColor(value).value_or(disabledBkColor_);
    else if (key == L"hottextcolor") hotTextColor_ = parseColor(value).value_or(hotTextColor_);
    else if (key == L"pushedtextcolor") pushedTextColor_ = parseColor(value).value_or(pushedTextColor_);
    else if (key == L"focusedtextcolor") focusedTextColor_ = parseColor(value).value_or(focusedTextColor_);
    else if (key == L"hotbordercolor") hotBorderColor_ = parseColor(value).value_or(hotBorderColor_);
    Label::setAttribute(name, value);
}

void Button::activate() {
    if (!enabled_ || !manager_) return;
    // A click is sent only when the button is enabled and attached to a manager.
    manager_->sendNotify(this, notify::kClick);
}

// Only one state is reported, in this priority: disabled, then pushed, then hot, then focused. A
// pushed button that has focus reports Pushed.
Button::State Button::state() const noexcept {
    if (!enabled_) return State::Disabled;
    if (pushed_) return State::Pushed;
    if (hot_) return State::Hot;
    if (focused_) return State::Focused;
    return State::Normal;
}

void Button::paintBkColor(Painter& painter) {
    std::uint32_t color = bkColor_;
    switch (state()) {
        // Pushed falls back to the hot colour and then to the plain background.
        case State::Pushed: color = pushedBkColor_ ? pushedBkColor_ : (hotBkColor_ ? hotBkColor_ : color); break;
        case State::Hot: color = hotBkColor_ ? hotBkColor_ : color; break;
        case State::Disabled: color = disabledBkColor_ ? disabledBkColor_ : color; break;
        default: break;
    }
    // A colour of zero means fillBackground draws nothing.
    fillBackground(painter, color);
}

void Button::paintStatusImage(Painter& painter) {
    const State s = state();
    // The strip is used only when an image, a count above zero and the image's info from the host
    // are all present. Otherwise the separate per-state images are used.
    if (!stateImage_.empty() && stateCount_ > 0 && manager_ && manager_->host()) {
        // One strip of equally wide state pictures: normal, hot, pushed, disabled.
        if (const auto info = manager_->host()->imageInfo(stateImage_.file)) {
            int index = 0;
            if (s == State::Hot) index = 1;
            else if (s == State::Pushed) index = 2;
            else if (s == State::Disabled) index = 3;
            // With fewer pictures than states, the higher states use the last one. With statecount
            // 2, pushed and disabled both take index 1. Focused always takes index 0.
            index = std::min(index, stateCount_ - 1);
            // Example: a strip 400 wide with statecount 4 gives w 100, so Hot draws the source
            // rectangle from x 100 to 200.
            const int w = info->size.cx / stateCount_;
            ImageRef part = stateImage_;
            part.source = Rect{index * w, 0, (index + 1) * w, info->size.cy};
            drawImage(painter, part);
            // Once the strip is chosen, the separate images are skipped even if drawing the strip
            // failed.
            return;
        }
    }
    const ImageRef* image = &normalImage_;
    // A pushed button without a pushed image falls through to the hot image, and then to the
    // normal one.
    if (s == State::Disabled && !disabledImage_.empty()) image = &disabledImage_;
    else if (s == State::Pushed && !pushedImage_.empty()) image = &pushedImage_;
    else if ((s == State::Hot || s == State::Pushed) && !hotImage_.empty()) image = &hotImage_;
    else if (s == State::Focused && !focusedImage_.empty()) image = &focusedImage_;
    // If the chosen image is empty or fails to draw, the normal image is tried instead.
    if (!drawImage(painter, *image) && image != &normalImage_) drawImage(painter, normalImage_);
}

void Button::paintBorder(Painter& painter) {
    // While the button is hot or pushed, the hot border replaces both the normal border and the
    // focus ring.
    if (hotBorderColor_ && (hot_ || pushed_) && borderSize_ > 0) {
        painter.drawBorder(rect_, std::max(1, scale(borderSize_)), hotBorderColor_, scale(borderRound_));
        return;
    }
    Label::paintBorder(painter);
    // Keyboard focus: a ring inside the border in the text's colour, so Tab
    // shows where Enter goes.
    if (focused_ && enabled_ && manager_ && manager_->focused() == this) {
        // The ring is inset by the border width plus one scaled pixel, and its corner radius
        // shrinks by the same amount, down to no less than 0.
        const int in = std::max(1, scale(borderSize_)) + std::max(1, scale(1));
        painter.drawBorder(rect_.deflated(Rect{in, in, in, in}), std::max(1, scale(1)),
                           0xD0000000u | (currentTextColor() & 0xFFFFFFu), std::max(0, scale(borderRound_) - in));
    }
}

std::uint32_t Button::currentTextColor() const {
    switch (state()) {
        // Pushed with no pushed text colour falls through to the hot text colour, then to Label's.
        case State::Pushed: if (pushedTextColor_) return pushedTextColor_; [[fallthrough]];
        case State::Hot: if (hotTextColor_) return hotTextColor_; break;
        case State::Focused: if (focusedTextColor_) return focusedTextColor_; break;
        default: break;
    }
    return Label::currentTextColor();
}

}  // namespace pos::tk

// Text controls: Label, and Button / FadeButton with state colours and
// images (normal, hot, pushed, disabled, focused, or one state strip).
#pragma once

#include "toolkit/controls/control.h"

namespace pos::tk {

// By default this is text only: single-line, left and vertically centred inside textPadding_.
class Label : public Control {
public:
    Label();
    [[nodiscard]] std::wstring_view className() const override { return L"Label"; }

protected:
    void paintText(Painter& painter) override;
};

class Button : public Label {
public:
    Button();
    [[nodiscard]] std::wstring_view className() const override { return L"Button"; }
    void setAttribute(std::wstring_view name, std::wstring_view value) override;
    [[nodiscard]] bool isFocusable() const override { return true; }
    [[nodiscard]] bool isClickable() const override { return true; }
    // Sends "click".
    void activate() override;

protected:
    // Exactly one state applies at a time. It is computed by state() from the enabled, pushed, hot
    // and focused flags.
    enum class State { Normal, Hot, Pushed, Disabled, Focused };
    [[nodiscard]] State state() const noexcept;
    void paintBkColor(Painter& painter) override;
    void paintStatusImage(Painter& painter) override;
    void paintBorder(Painter& painter) override;
    [[nodiscard]] std::uint32_t currentTextColor() const override;

    // An empty image counts as unset and falls back to normalImage_. stateImage_ is one strip of
    // equally wide pictures.
    ImageRef normalImage_, hotImage_, pushedImage_, disabledImage_, focusedImage_, stateImage_;
    // The number of pictures in stateImage_, clamped to 0..16. 0 turns the strip off.
    int stateCount_ = 0;
    // Zero means unset: the base or hot colour is used in its place.
    std::uint32_t hotBkColor_ = 0, pushedBkColor_ = 0, disabledBkColor_ = 0;
    std::uint32_t hotTextColor_ = 0, pushedTextColor_ = 0, focusedTextColor_ = 0;
    std::uint32_t hotBorderColor_ = 0;
};

// In the code shown, this adds only its own class name to Button.
class FadeButton : public Button {
public:
    [[nodiscard]] std::wstring_view className() const override { return L"FadeButton"; }
};

}  // namespace pos::tk

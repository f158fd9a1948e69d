// A one-line text entry. Typing goes through the same rules whether it
// comes from the native edit or a test: digits only when numberonly is set,
// at most maxchar characters, then "textchanged".
#pragma once

#include "toolkit/controls/label.h"

namespace pos::tk {

class Edit : public Label {
public:
    Edit();
    [[nodiscard]] std::wstring_view className() const override { return L"Edit"; }
    void setAttribute(std::wstring_view name, std::wstring_view value) override;
    [[nodiscard]] bool isFocusable() const override { return true; }
    [[nodiscard]] bool isClickable() const override { return true; }
    [[nodiscard]] bool wantsPeer() const override { return true; }
    void activate() override;
    void setFocused(bool on) override;
    void setText(std::wstring_view text) override;
    void peerAttached() override;

    // What the user typed replaces the text, filtered; sends "textchanged"
    // when the text changed.
    void typeText(std::wstring_view typed);
    // The native edit's text changed (already filtered by the native edit).
    void nativeTextChanged(std::wstring_view text);
    // The text the rules allow for this input.
    [[nodiscard]] std::wstring filtered(std::wstring_view typed) const;

    [[nodiscard]] int maxChar() const noexcept { return maxChar_; }
    [[nodiscard]] bool numberOnly() const noexcept { return numberOnly_; }
    [[nodiscard]] bool readOnly() const noexcept { return readOnly_; }
    [[nodiscard]] bool password() const noexcept { return password_; }

protected:
    void paintText(Painter& painter) override;
    // Blue while the edit has the keyboard focus.
    void paintBorder(Painter& painter) override;

private:
    int maxChar_ = 255;
    bool numberOnly_ = false;
    bool readOnly_ = false;
    bool password_ = false;
};

}  // namespace pos::tk

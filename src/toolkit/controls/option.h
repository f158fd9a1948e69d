// An option: a button that stays selected. Options of one group behave as
// radio buttons; an option without a group toggles like a check box. A click
// is reported before the option changes its state, so a handler reads the
// state the user saw.
#pragma once

#include "toolkit/controls/label.h"

namespace pos::tk {

class Option : public Button {
public:
    [[nodiscard]] std::wstring_view className() const override { return L"Option"; }
    void setAttribute(std::wstring_view name, std::wstring_view value) override;
    // "click", then select (group) or toggle (no group).
    void activate() override;

    [[nodiscard]] bool isSelected() const noexcept { return selected_; }
    // Selecting one option of a group clears the others. With notify, each
    // option that changes sends "selectchanged".
    void selected(bool on, bool notify = true);
    [[nodiscard]] const std::wstring& group() const noexcept { return group_; }
    void setGroup(std::wstring_view group);

protected:
    void paintBkColor(Painter& painter) override;
    void paintStatusImage(Painter& painter) override;
    [[nodiscard]] std::uint32_t currentTextColor() const override;

private:
    void paintCheckBox(Painter& painter);

    bool selected_ = false;
    std::wstring group_;
    ImageRef selectedImage_, selectedHotImage_, foreImage_;
    std::uint32_t selectedBkColor_ = 0, selectedTextColor_ = 0, selectedHotBkColor_ = 0;
};

}  // namespace pos::tk

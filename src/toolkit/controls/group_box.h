// A vertical layout framed by a (rounded) border with its caption set into
// the top edge.
#pragma once

#include "toolkit/controls/container.h"

namespace pos::tk {

class GroupBox : public VerticalLayout {
public:
    GroupBox();
    [[nodiscard]] std::wstring_view className() const override { return L"GroupBox"; }
    void paint(Painter& painter, const Rect& dirty) override;

protected:
    void layoutChildren(const Rect& inner) override;

private:
    [[nodiscard]] int captionHeight() const;
};

}  // namespace pos::tk

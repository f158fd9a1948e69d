/*
 * Holds the state every control shares and turns layout attributes into that state. setAttribute
 * records the raw name/value pair, then dispatches to setters. Setters that can change size or
 * visibility call needUpdate, which re-lays out and repaints; the others only call invalidate.
 * Every manager-dependent step (scaling, text lookup, measuring, fonts, repaints) degrades to
 * identity, raw text, a zero or default value, or a no-op while manager_ is null. setOwner only
 * stores the pointers here, and Container overrides it to pass them down the tree.
 */
#include "toolkit/controls/control.h"

#include <algorithm>

#include "base/text.h"
#include "toolkit/controls/container.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk {
namespace {

// "vcenter" contains "center", so it is tested first. "vcenter" alone gives kVCenter, plain
// "center" gives both centre bits, and "right,bottom" gives kRight|kBottom.
unsigned parseFloatAlign(std::wstring_view v) {
    const std::wstring s = toLowerAscii(v);
    unsigned bits = 0;
    if (s.find(L"left") != std::wstring::npos) bits |= floatalign::kLeft;
    if (s.find(L"right") != std::wstring::npos) bits |= floatalign::kRight;
    if (s.find(L"top") != std::wstring::npos) bits |= floatalign::kTop;
    if (s.find(L"bottom") != std::wstring::npos) bits |= floatalign::kBottom;
    if (s.find(L"vcenter") != std::wstring::npos) bits |= floatalign::kVCenter;
    else if (s.find(L"center") != std::wstring::npos) bits |= floatalign::kCenter | floatalign::kVCenter;
    return bits;
}

// An unreadable value keeps the fallback, and a negative one becomes 0.
int nonNegative(std::wstring_view v, int fallback) {
    const auto n = parseInt(v);
    return n ? std::max(0, *n) : fallback;
}

}  // namespace

Control::Control() = default;

Control::~Control() = default;

// The old name is passed to the manager so its name table can drop that entry and add the new one.
void Control::setName(std::wstring_view name) {
    if (name == name_) return;
    const std::wstring old = std::exchange(name_, std::wstring(name));
    if (manager_) manager_->renamed(*this, old);
}

// Clears the layout-id flag even when the text is unchanged, so text set from code is shown as
// given unless resourcetext is on; setAttribute sets the flag again afterwards.
void Control::setText(std::wstring_view text) {
    textIsLayoutId_ = false;
    if (text == text_) return;
    text_ = std::wstring(text);
    if (autoCalcWidth_) needUpdate();
    invalidate();
}

std::wstring Control::displayText() const {
    // The text table is consulted only with a manager; without one the id itself is returned.
    if ((resourceText_ || textIsLayoutId_) && manager_) return manager_->resources().getText(text_);
    return text_;
}

void Control::setToolTip(std::wstring_view tip) {
    toolTipIsLayoutId_ = false;
    toolTip_ = std::wstring(tip);
}

std::wstring Control::displayToolTip() const {
    if ((resourceText_ || toolTipIsLayoutId_) && manager_) return manager_->resources().getText(toolTip_);
    return toolTip_;
}

void Control::setResourceText(bool on) {
    resourceText_ = on;
    if (autoCalcWidth_) needUpdate();
    invalidate();
}

bool Control::isVisibleInTree() const noexcept {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void Control::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    needUpdate();
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Dropping hot and pushed stops a disabled control from staying drawn as hovered or pressed.
    if (!enabled) {
        hot_ = false;
        pushed_ = false;
    }
    if (peer_) peer_->setEnabled(enabled);
    invalidate();
}

void Control::setHot(bool on) {
    if (hot_ == on) return;
    hot_ = on;
    invalidate();
}

void Control::setPushed(bool on) {
    if (pushed_ == on) return;
    pushed_ = on;
    invalidate();
}

void Control::setFocused(bool on) {
    if (focused_ == on) return;
    focused_ = on;
    invalidate();
}

// Sizes are clamped to [0, kMaxLayoutNumber]; 0 means "not set".
void Control::setFixedWidth(int w) {
    width_ = std::clamp(w, 0, kMaxLayoutNumber);
    needUpdate();
}

void Control::setFixedHeight(int h) {
    height_ = std::clamp(h, 0, kMaxLayoutNumber);
    needUpdate();
}

void Control::setMinWidth(int w) {
    minWidth_ = std::clamp(w, 0, kMaxLayoutNumber);
    needUpdate();
}

void Control::setMinHeight(int h) {
    minHeight_ = std::clamp(h, 0, kMaxLayoutNumber);
    needUpdate();
}

void Control::setAttribute(std::wstring_view name, std::wstring_view value) {
    bool kept = false;
    // Every case-blind match is overwritten; a new pair is appended only when none matched.
    for (auto& [n, v] : raw_)
        if (equalsNoCase(n, name)) {
            v = std::wstring(value);
            kept = true;
        }
    if (!kept) raw_.emplace_back(std::wstring(name), std::wstring(value));

    const std::wstring key = toLowerAscii(name);
    if (key == L"name") setName(value);
    else if (key == L"text") {
        // Order matters: setText clears textIsLayoutId_, so the flag must be set after it.
        setText(value);
        textIsLayoutId_ = true;
    } else if (key == L"tooltip") {
        setToolTip(value);
        toolTipIsLayoutId_ = true;
    } else if (key == L"userdata") setUserData(value);
    else if (key == L"resourcetext") setResourceText(parseBool(value));
    else if (key == L"visible") setVisible(parseBool(value));
    else if (key == L"enabled") setEnabled(parseBool(value));
    else if (key == L"mouse") mouseEnabled_ = parseBool(value);
    else if (key == L"float") float_ = parseBool(value) || value.find(L',') != std::wstring_view::npos;
    else if (key == L"floatalign") floatAlign_ = parseFloatAlign(value);
    else if (key == L"width") setFixedWidth(nonNegative(value, width_));
    else if (key == L"height") setFixedHeight(nonNegative(value, height_));
    else if (key == L"minwidth") setMinWidth(nonNegative(value, minWidth_));
    else if (key == L"minheight") setMinHeight(nonNegative(value, minHeight_));
    else if (key == L"maxwidth") maxWidth_ = nonNegative(value, maxWidth_);
    else if (key == L"maxheight") maxHeight_ = nonNegative(value, maxHeight_);
    else if (key == L"padding") padding_ = parseRect(value).value_or(padding_);
    else if (key == L"textpadding") textPadding_ = parseRect(value).value_or(textPadding_);
    else if (key == L"bkcolor") bkColor_ = parseColor(value).value_or(bkColor_);
    else if (key == L"bordercolor") borderColor_ = parseColor(value).value_or(borderColor_);
    else if (key == L"textcolor") textColor_ = parseColor(value).value_or(textColor_);
    else if (key == L"disabledtextcolor") disabledTextColor_ = parseColor(value).value_or(disabledTextColor_);
    else if (key == L"bordersize") {
        // Only the rectangle's left value is used, clamped to 0..100; an unreadable value keeps
        // the current size.
        if (const auto r = parseRect(value)) borderSize_ = std::clamp(r->left, 0, 100);
    } else if (key == L"topbordersize") topBorderSize_ = std::clamp(nonNegative(value, 0), 0, 100);
    else if (key == L"borderround") {
        if (const auto s = parseSize(value)) borderRound_ = std::clamp(s->cx, 0, 1000);
    } else if (key == L"bkimage") bkImage_ = parseImage(value);
    else if (key == L"font") font_ = parseInt(value).value_or(font_);
    else if (key == L"align") {
        const std::wstring v = toLowerAscii(value);
        // The horizontal bits are cleared first, and "center" is tested before "right"; any other
        // value leaves neither set.
        textFormat_ &= ~textfmt::kHorizontalMask;
        if (v.find(L"center") != std::wstring::npos) textFormat_ |= textfmt::kCenter;
        else if (v.find(L"right") != std::wstring::npos) textFormat_ |= textfmt::kRight;
    } else if (key == L"valign") {
        const std::wstring v = toLowerAscii(value);
        textFormat_ &= ~textfmt::kVerticalMask;
        if (v.find(L"bottom") != std::wstring::npos) textFormat_ |= textfmt::kBottom;
        else if (v.find(L"center") != std::wstring::npos) textFormat_ |= textfmt::kVCenter;
    } else if (key == L"endellipsis") {
        textFormat_ = parseBool(value) ? textFormat_ | textfmt::kEndEllipsis : textFormat_ & ~textfmt::kEndEllipsis;
    } else if (key == L"wordbreak") {
        // Word break and single line are kept opposite: turning one on turns the other off.
        if (parseBool(value)) textFormat_ = (textFormat_ | textfmt::kWordBreak) & ~textfmt::kSingleLine;
        else textFormat_ = (textFormat_ & ~textfmt::kWordBreak) | textfmt::kSingleLine;
    } else if (key == L"autocalcwidth") autoCalcWidth_ = parseBool(value);
    else if (key == L"virtualwnd") virtualWnd_ = std::wstring(value);
    else if (key == L"style") {
        // A style is applied only once a manager exists to look it up; an unknown style name does
        // nothing.
        if (manager_)
            if (const auto list = manager_->style(value)) applyAttributeList(*list);
    }
    // Every attribute, known or not, ends with a repaint of the current rectangle.
    invalidate();
}

void Control::applyAttributeList(std::wstring_view list) {
    for (const auto& [n, v] : parseAttributeList(list)) {
        // A style naming itself would never end.
        if (equalsNoCase(n, L"style")) continue;
        setAttribute(n, v);
    }
}

// Returns the first case-blind match from the raw list, or empty if the attribute was never set.
std::wstring Control::attribute(std::wstring_view name) const {
    for (const auto& [n, v] : raw_)
        if (equalsNoCase(n, name)) return v;
    return {};
}

void Control::setOwner(CPaintManagerUI* manager, Control* parent) {
    manager_ = manager;
    parent_ = parent;
}

// The peer is told whether every ancestor is visible, so the native window hides when any
// container above it is hidden.
void Control::setPos(const Rect& r) {
    rect_ = r;
    if (peer_) peer_->place(r, isVisibleInTree());
}

// Returns the scaled fixed size. With autocalcwidth on, the width becomes the measured text plus
// the text padding: text 80 wide with padding 4+4 gives 88 at unchanged scale. The height stays
// the fixed height.
Size Control::estimateSize(Size available) {
    Size s{scale(width_), scale(height_)};
    if (autoCalcWidth_) {
        const Size t = measure(displayText());
        s.cx = t.cx + scale(textPadding_.left + textPadding_.right);
    }
    return s;
}

void Control::needUpdate() {
    if (manager_) manager_->needUpdate();
    invalidate();
}

// Repaints only the rectangle held now, so it must be called before or after a move depending on
// which area has to be redrawn.
void Control::invalidate() {
    if (manager_) manager_->invalidate(rect_);
}

Control* Control::findAt(Point p) {
    if (!visible_ || !rect_.contains(p)) return nullptr;
    return this;
}

int Control::scale(int v) const { return manager_ ? manager_->scale(v) : v; }

Rect Control::scale(const Rect& r) const { return manager_ ? manager_->scale(r) : r; }

// A set border never scales down to zero: if scale(1) rounds to 0, the width is still 1.
int Control::borderWidth() const { return borderSize_ > 0 ? std::max(1, scale(borderSize_)) : 0; }

FontSpec Control::fontSpec() const { return manager_ ? manager_->font(font_) : FontSpec{}; }

Size Control::measure(std::wstring_view text) const {
    // Gives a zero size when there is no manager or host, or when the text is empty.
    if (!manager_ || !manager_->host() || text.empty()) return {};
    return manager_->host()->measureText(text, fontSpec());
}

std::uint32_t Control::currentTextColor() const {
    // A colour of 0 means unset: the disabled colour is used only when it is set, and an unset
    // text colour falls back to the fixed constant.
    if (!enabled_ && disabledTextColor_) return disabledTextColor_;
    return textColor_ ? textColor_ : 0xFF000000u;
}

}  // namespace pos::tk

namespace pos::tk {

// Reaching the root with no scrolling container simply drops the event.
void Control::onScrollWheel(int delta) {
    if (parent_) parent_->onScrollWheel(delta);
}

}  // namespace pos::tk

/*
 * Manages a container's child list and lays every visible flow child over the whole inner
 * rectangle, with float children placed afterwards by their floatalign bits. Adding a child hands
 * it the manager and this container as parent, and its names are registered only when the tree is
 * the window's live root. Removing a child unregisters it before it leaves the list, then passes
 * it to the manager's discard. Hit testing and painting both visit float children separately from
 * the flow, and scroll bars are drawn last from scrollPos_ and scrollRange_.
 */
#include "toolkit/controls/container.h"

#include <algorithm>

#include "base/text.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk {
namespace {

// Substring match on the lowered value; "center" is tested first, so "right,center" gives kCenter,
// and anything unmatched falls back to kLeft.
unsigned horizontalBits(std::wstring_view v) {
    const std::wstring s = toLowerAscii(v);
    if (s.find(L"center") != std::wstring::npos) return textfmt::kCenter;
    if (s.find(L"right") != std::wstring::npos) return textfmt::kRight;
    return textfmt::kLeft;
}

// Same scheme as horizontalBits: "center" beats "bottom", and anything else gives kTop.
unsigned verticalBits(std::wstring_view v) {
    const std::wstring s = toLowerAscii(v);
    if (s.find(L"center") != std::wstring::npos) return textfmt::kVCenter;
    if (s.find(L"bottom") != std::wstring::npos) return textfmt::kBottom;
    return textfmt::kTop;
}

// Walks to the topmost ancestor; the control counts as live only if its manager's root is that
// ancestor, so a detached subtree that still holds a manager pointer is not live.
bool inLiveTree(const Control& c) {
    const Control* top = &c;
    while (top->parent()) top = top->parent();
    return c.manager() && c.manager()->root() == top;
}

}  // namespace

// setOwner runs first so the whole subtree has its manager and parent before registerSubtree reads
// its names.
void Container::attach(Control& child) {
    child.setOwner(manager_, this);
    if (manager_ && inLiveTree(*this)) manager_->registerSubtree(child);
    needUpdate();
}

Control* Container::add(std::unique_ptr<Control> child) { return addAt(std::move(child), count()); }

// The raw pointer is taken before the move empties `child`; the index is clamped, so -1 inserts at
// the front and any index past the end appends.
Control* Container::addAt(std::unique_ptr<Control> child, int index) {
    if (!child) return nullptr;
    Control* raw = child.get();
    index = std::clamp(index, 0, count());
    children_.insert(children_.begin() + index, std::move(child));
    attach(*raw);
    return raw;
}

// Unregisters before erasing so the name table never points at a control that is no longer in the
// list; the child stays alive in `doomed` until discard takes it, or until return when there is no
// manager.
bool Container::remove(Control* child) {
    const auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == child; });
    if (it == children_.end()) return false;
    if (manager_) manager_->unregisterSubtree(*child);
    auto doomed = std::move(*it);
    children_.erase(it);
    needUpdate();
    if (manager_) manager_->discard(std::move(doomed));
    return true;
}

void Container::removeAll() {
    if (manager_)
        for (auto& c : children_) manager_->unregisterSubtree(*c);
    // A moved-from vector is only guaranteed valid, so clear() makes sure children_ ends up empty;
    // scrolling is reset because nothing is left to scroll.
    auto doomed = std::move(children_);
    children_.clear();
    scrollPos_ = {};
    needUpdate();
    if (manager_)
        for (auto& c : doomed) manager_->discard(std::move(c));
}

Control* Container::itemAt(int index) const noexcept {
    return index >= 0 && index < count() ? children_[static_cast<std::size_t>(index)].get() : nullptr;
}

int Container::indexOf(const Control* child) const noexcept {
    for (int i = 0; i < count(); ++i)
        if (children_[static_cast<std::size_t>(i)].get() == child) return i;
    return -1;
}

// Container keys are handled first, and Control::setAttribute is always called as well so the raw
// value is kept and a repaint is queued; only the four layout keys ask for a re-layout.
void Container::setAttribute(std::wstring_view name, std::wstring_view value) {
    const std::wstring key = toLowerAscii(name);
    if (key == L"inset") inset_ = parseRect(value).value_or(inset_);
    else if (key == L"childpadding") childPadding_ = std::max(0, parseInt(value).value_or(childPadding_));
    else if (key == L"childalign") childAlign_ = horizontalBits(value);
    else if (key == L"childvalign") childVAlign_ = verticalBits(value);
    else if (key == L"vscrollbar") vscroll_ = parseBool(value);
    else if (key == L"hscrollbar") hscroll_ = parseBool(value);
    Control::setAttribute(name, value);
    if (key == L"inset" || key == L"childpadding" || key == L"childalign" || key == L"childvalign") needUpdate();
}

void Container::setOwner(CPaintManagerUI* manager, Control* parent) {
    Control::setOwner(manager, parent);
    for (auto& c : children_) c->setOwner(manager, this);
}

void Container::enableScrollBar(bool vertical, bool horizontal) {
    vscroll_ = vertical;
    hscroll_ = horizontal;
    needUpdate();
}

Rect Container::innerRect() const { return rect_.deflated(scale(inset_)); }

int Container::scrollBarWidth() const { return scale(8); }

void Container::setPos(const Rect& r) {
    Control::setPos(r);
    layoutChildren(innerRect());
}

// Clamps to [0, range] on each axis, then re-runs setPos on the unchanged rectangle so
// layoutChildren places the children again for the new offset.
void Container::setScrollPos(Point p) {
    p.x = std::clamp(p.x, 0, scrollRange_.cx);
    p.y = std::clamp(p.y, 0, scrollRange_.cy);
    if (p == scrollPos_) return;
    scrollPos_ = p;
    setPos(rect_);
    invalidate();
}

// A positive delta (wheel up) moves one step toward the start; vertical scrolling wins over
// horizontal, and with neither range open the wheel goes to the parent.
void Container::onScrollWheel(int delta) {
    const int step = scale(30) * (delta > 0 ? -1 : 1);
    if (vscroll_ && scrollRange_.cy > 0) setScrollPos({scrollPos_.x, scrollPos_.y + step});
    else if (hscroll_ && scrollRange_.cx > 0) setScrollPos({scrollPos_.x + step, scrollPos_.y});
    else if (parent_) parent_->onScrollWheel(delta);
}

// Each child gets the inner rectangle less its scaled padding, capped by its estimate. Example:
// inner 0..200 wide, padding left 10, estimate cx 50 gives left 10, right min(200 - padright, 60).
void Container::layoutChildren(const Rect& inner) {
    for (auto& c : children_) {
        if (!c->isVisible()) continue;
        if (c->isFloat()) continue;
        const Rect pad = scale(c->padding());
        const Size est = c->estimateSize({inner.width(), inner.height()});
        Rect r = inner.deflated(pad);
        if (est.cx > 0) r.right = std::min(r.right, r.left + est.cx);
        if (est.cy > 0) r.bottom = std::min(r.bottom, r.top + est.cy);
        c->setPos(r);
    }
    // This plain layout never overflows, so the range is zeroed and setScrollPos clamps any
    // position to 0.
    scrollRange_ = {};
    layoutFloats(inner);
}

// A zero estimate takes the full inner dimension. Right beats center, and center ignores padding:
// inner 0..300 with width 100 centred gives x = 100.
void Container::layoutFloats(const Rect& inner) {
    for (auto& c : children_) {
        if (!c->isVisible() || !c->isFloat()) continue;
        const Rect pad = scale(c->padding());
        Size s = c->estimateSize({inner.width(), inner.height()});
        if (s.cx <= 0) s.cx = inner.width();
        if (s.cy <= 0) s.cy = inner.height();
        const unsigned a = c->floatAlign();
        int x = inner.left + pad.left;
        int y = inner.top + pad.top;
        if (a & floatalign::kRight) x = inner.right - pad.right - s.cx;
        else if (a & floatalign::kCenter) x = inner.left + (inner.width() - s.cx) / 2;
        if (a & floatalign::kBottom) y = inner.bottom - pad.bottom - s.cy;
        else if (a & floatalign::kVCenter) y = inner.top + (inner.height() - s.cy) / 2;
        c->setPos(Rect{x, y, x + s.cx, y + s.cy});
    }
}

Size Container::estimateSize(Size available) { return Control::estimateSize(available); }

// Returns null only when the point is outside or the container is hidden; otherwise returns the
// hit descendant or this container itself.
Control* Container::findAt(Point p) {
    if (!visible_ || !rect_.contains(p)) return nullptr;
    const Rect inner = innerRect();
    // Later children lie on top; float children above the flow.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
            Control& c = **it;
            // Pass 0 visits float children and pass 1 visits flow children, each in reverse order,
            // so later children win. A flow child can only be hit inside the inner rectangle,
            // matching the clip used when painting.
            if (c.isFloat() != (pass == 0)) continue;
            if (!c.isFloat() && !inner.contains(p)) continue;
            if (Control* hit = c.findAt(p)) return hit;
        }
    }
    return this;
}

// Own background first, then children, then scroll bars so the bars sit on top.
void Container::paint(Painter& painter, const Rect& dirty) {
    if (!visible_ || !rect_.intersects(dirty)) return;
    Control::paint(painter, dirty);
    paintChildren(painter, dirty);
    paintScrollBars(painter);
}

void Container::paintChildren(Painter& painter, const Rect& dirty) {
    // Children in the flow are clipped to the inner rectangle; float
    // children are drawn above them, unclipped.
    painter.pushClip(innerRect().intersect(dirty));
    for (auto& c : children_)
        if (!c->isFloat()) c->paint(painter, dirty);
    painter.popClip();
    for (auto& c : children_)
        if (c->isFloat()) c->paint(painter, dirty);
}

void Container::paintScrollBars(Painter& painter) {
    const Rect inner = innerRect();
    if (vscroll_ && scrollRange_.cy > 0) {
        const int w = scrollBarWidth();
        // The layout left the bar its room inside the inset.
        const Rect rail{inner.right - w, inner.top, inner.right, inner.bottom};
        painter.fillRoundRect(rail.deflated({1, 1, 1, 1}), w / 2, 0xFFEDEDEDu);
        // The thumb length is inner height squared over the total content height, at least 2w.
        // Example: height 200 and range 200 give total 400 and thumb 100; travel is 100, so
        // scrollPos 100 puts the top 50 px down.
        const int total = inner.height() + scrollRange_.cy;
        const int thumbLen = std::max(w * 2, inner.height() * inner.height() / std::max(1, total));
        const int travel = inner.height() - thumbLen;
        const int top = inner.top + (scrollRange_.cy ? travel * scrollPos_.y / scrollRange_.cy : 0);
        painter.fillRoundRect(Rect{rail.left + 1, top, rail.right - 1, top + thumbLen}, w / 2, 0xFFB0B0B0u);
    }
    if (hscroll_ && scrollRange_.cx > 0) {
        const int h = scrollBarWidth();
        const Rect rail{inner.left, inner.bottom - h, inner.right, inner.bottom};
        painter.fillRoundRect(rail.deflated({1, 1, 1, 1}), h / 2, 0xFFEDEDEDu);
        const int total = inner.width() + scrollRange_.cx;
        const int thumbLen = std::max(h * 2, inner.width() * inner.width() / std::max(1, total));
        const int travel = inner.width() - thumbLen;
        const int left = inner.left + (scrollRange_.cx ? travel * scrollPos_.x / scrollRange_.cx : 0);
        painter.fillRoundRect(Rect{left, rail.top + 1, left + thumbLen, rail.bottom - 1}, h / 2, 0xFFB0B0B0u);
    }
}

}  // namespace pos::tk

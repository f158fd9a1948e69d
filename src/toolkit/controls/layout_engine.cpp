// The layout pass of the vertical and horizontal layouts: fixed sizes are
// taken as given (within minimum and maximum), the space left is shared by
// the children without a size, and children that don't fill the layout are
// aligned by childalign / childvalign. A layout with a scroll bar on its axis
// lets its content run longer than itself and scrolls it.
#include <algorithm>
#include <vector>

#include "toolkit/controls/container.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk {
namespace {

// One child in the layout pass. main is its size along the axis, est is its estimated size, and
// pad is its scaled padding.
struct Item {
    Control* control;
    Rect pad;
    Size est;
    int main = 0;
    int minMain = 0;
    int maxMain = 0;
    bool flexible = false;
};

// along gives the size on the layout's axis, and across gives the size on the other axis.
int along(Size s, bool vertical) { return vertical ? s.cy : s.cx; }
int across(Size s, bool vertical) { return vertical ? s.cx : s.cy; }

}  // namespace

// Lays out the children in a row or column. It measures them, makes room for a scroll bar when the
// content overflows, shares out the free space, sets the scroll range, and then places each child
// with the alignment along and across the axis. Hidden and floating children take no space.
void Container::stackChildren(const Rect& innerIn, bool vertical) {
    Rect inner = innerIn;
    const bool scrolls = vertical ? vscroll_ : hscroll_;
    std::vector<Item> items;
    items.reserve(children_.size());
    const int gap = scale(childPadding_);

    auto measureItems = [&](const Rect& area) {
        items.clear();
        const Size avail{area.width(), area.height()};
        for (auto& c : children_) {
            if (!c->isVisible() || c->isFloat()) continue;
            // Each child is estimated against the whole area, not against the space that is left.
            Item it{c.get(), scale(c->padding()), c->estimateSize(avail)};
            it.minMain = scale(vertical ? c->minHeight() : c->minWidth());
            it.maxMain = std::max(it.minMain, scale(vertical ? c->maxHeight() : c->maxWidth()));
            const int m = along(it.est, vertical);
            // A child whose estimate along the axis is zero or negative is flexible. It starts at
            // its minimum and is given a share of the free space later.
            it.flexible = m <= 0;
            // The max is never below the min, so a fixed size is always clamped within range.
            it.main = it.flexible ? it.minMain : std::clamp(m, it.minMain, it.maxMain);
            items.push_back(it);
        }
    };
    // This is the space the children need before any sharing: the gaps, the padding, the fixed
    // sizes and the flexible children's minimums.
    auto fixedTotal = [&] {
        int total = items.empty() ? 0 : gap * static_cast<int>(items.size() - 1);
        for (const Item& it : items)
            total += (it.flexible ? it.minMain : it.main) +
                     (vertical ? it.pad.top + it.pad.bottom : it.pad.left + it.pad.right);
        return total;
    };

    measureItems(inner);
    int avail = vertical ? inner.height() : inner.width();
    // avail along the axis stays the same, because the bar narrows only the cross axis.
    if (scrolls && fixedTotal() > avail) {
        // The bar takes its room across the axis; measure again in what is left.
        if (vertical) inner.right = std::max(inner.left, inner.right - scrollBarWidth());
        else inner.bottom = std::max(inner.top, inner.bottom - scrollBarWidth());
        measureItems(inner);
    }

    // Share what the fixed children leave among the flexible ones; a child
    // held at its minimum or maximum drops out and the rest share again.
    int remaining = avail - fixedTotal();
    // remaining is the free space plus the flexible children's minimums, so it is the space the
    // flexible children share.
    std::vector<Item*> pool;
    for (Item& it : items)
        if (it.flexible) {
            remaining += it.minMain;
            pool.push_back(&it);
        }
    // Each round takes out one child whose equal share falls outside its min..max, fixes it at the
    // clamped value, and shares again. For example, with 200 between two children and one capped
    // at 50, that child gets 50 and the other gets 150.
    for (bool changed = true; changed && !pool.empty();) {
        changed = false;
        const int share = std::max(0, remaining) / static_cast<int>(pool.size());
        for (auto p = pool.begin(); p != pool.end(); ++p) {
            Item& it = **p;
            if (share < it.minMain || share > it.maxMain) {
                it.main = std::clamp(share, it.minMain, it.maxMain);
                remaining -= it.main;
                // The break follows the erase, so the invalidated iterator is never advanced.
                pool.erase(p);
                changed = true;
                break;
            }
        }
    }
    // The children still in the pool get the equal share, and the pixels left over from the
    // division go one each to the first children. For example, 201 between two gives 101 and 100.
    if (!pool.empty()) {
        const int share = std::max(0, remaining) / static_cast<int>(pool.size());
        int extra = std::max(0, remaining) - share * static_cast<int>(pool.size());
        for (Item* it : pool) {
            it->main = share + (extra > 0 ? 1 : 0);
            if (extra > 0) --extra;
        }
    }

    int total = items.empty() ? 0 : gap * static_cast<int>(items.size() - 1);
    for (const Item& it : items) total += it.main + (vertical ? it.pad.top + it.pad.bottom : it.pad.left + it.pad.right);
    // The range is the overflow along the axis, or 0 without scrolling. The scroll position is
    // clamped into it.
    int range = scrolls ? std::max(0, total - avail) : 0;
    if (vertical) scrollRange_ = {0, range};
    else scrollRange_ = {range, 0};
    if (vertical) scrollPos_.y = std::clamp(scrollPos_.y, 0, range);
    else scrollPos_.x = std::clamp(scrollPos_.x, 0, range);

    // The first child starts scrolled back by the current scroll position.
    int cursor = (vertical ? inner.top - scrollPos_.y : inner.left - scrollPos_.x);
    // Alignment along the axis applies only when no child is flexible and the content is shorter
    // than the layout. The centre flags are tested before right and bottom.
    if (pool.empty() && total < avail) {
        const unsigned a = vertical ? childVAlign_ : childAlign_;
        if (a & (textfmt::kCenter | textfmt::kVCenter)) cursor += (avail - total) / 2;
        else if (a & (textfmt::kRight | textfmt::kBottom)) cursor += avail - total;
    }
    const int crossAvail = vertical ? inner.width() : inner.height();
    const unsigned crossAlign = vertical ? childAlign_ : childVAlign_;
    for (const Item& it : items) {
        Control& c = *it.control;
        const int padBefore = vertical ? it.pad.top : it.pad.left;
        const int padAfter = vertical ? it.pad.bottom : it.pad.right;
        const int crossPadBefore = vertical ? it.pad.left : it.pad.top;
        const int crossPadAfter = vertical ? it.pad.right : it.pad.bottom;
        const int crossMin = scale(vertical ? c.minWidth() : c.minHeight());
        const int crossMax = std::max(crossMin, scale(vertical ? c.maxWidth() : c.maxHeight()));
        const int crossRoom = std::max(0, crossAvail - crossPadBefore - crossPadAfter);
        // A child with no estimate across the axis fills the room left between its padding, within
        // its cross min..max.
        int crossSize = across(it.est, vertical) > 0 ? across(it.est, vertical) : crossRoom;
        crossSize = std::clamp(crossSize, crossMin, crossMax);
        int crossStart = (vertical ? inner.left : inner.top) + crossPadBefore;
        // Cross alignment centres the child or pushes it to the far edge of that room.
        if (crossAlign & (textfmt::kCenter | textfmt::kVCenter)) crossStart += (crossRoom - crossSize) / 2;
        else if (crossAlign & (textfmt::kRight | textfmt::kBottom)) crossStart += crossRoom - crossSize;

        cursor += padBefore;
        if (vertical) c.setPos(Rect{crossStart, cursor, crossStart + crossSize, cursor + it.main});
        else c.setPos(Rect{cursor, crossStart, cursor + it.main, crossStart + crossSize});
        cursor += it.main + padAfter + gap;
    }
    // Floating children are placed by layoutFloats in the same inner rectangle.
    layoutFloats(inner);
}

// Estimates the content's size. Each visible, non-floating child is raised to its minimum and
// padded. The sizes add up along the axis and take the largest value across it. Then the gaps and
// the scaled inset are added.
Size Container::contentSize(Size available, bool vertical) {
    Size s;
    int n = 0;
    for (auto& c : children_) {
        if (!c->isVisible() || c->isFloat()) continue;
        const Rect pad = scale(c->padding());
        Size e = c->estimateSize(available);
        e.cx = std::max(e.cx, scale(c->minWidth())) + pad.left + pad.right;
        e.cy = std::max(e.cy, scale(c->minHeight())) + pad.top + pad.bottom;
        if (vertical) {
            s.cy += e.cy;
            s.cx = std::max(s.cx, e.cx);
        } else {
            s.cx += e.cx;
            s.cy = std::max(s.cy, e.cy);
        }
        ++n;
    }
    // There is a gap between each pair of children, so n children have n-1 gaps.
    const int gaps = n > 1 ? scale(childPadding_) * (n - 1) : 0;
    (vertical ? s.cy : s.cx) += gaps;
    const Rect in = scale(inset_);
    s.cx += in.left + in.right;
    s.cy += in.top + in.bottom;
    return s;
}

void VerticalLayout::layoutChildren(const Rect& inner) { stackChildren(inner, true); }

void HorizontalLayout::layoutChildren(const Rect& inner) { stackChildren(inner, false); }

Size VerticalLayout::estimateSize(Size available) {
    // The height always comes from height_. Only the width can follow the content, and only when
    // autoCalcWidth_ is set.
    Size s{scale(width_), scale(height_)};
    if (autoCalcWidth_) s.cx = contentSize(available, true).cx;
    return s;
}

Size HorizontalLayout::estimateSize(Size available) {
    Size s{scale(width_), scale(height_)};
    if (autoCalcWidth_) s.cx = contentSize(available, false).cx;
    return s;
}

// Only the current page is laid out, filling the inner area minus its padding. A tab layout never
// scrolls.
void TabLayout::layoutChildren(const Rect& inner) {
    Control* page = itemAt(current_);
    if (page && page->isVisible() && !page->isFloat()) page->setPos(inner.deflated(scale(page->padding())));
    scrollRange_ = {};
    layoutFloats(inner);
}

}  // namespace pos::tk

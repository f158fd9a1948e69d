// Points, sizes and rectangles in window pixels. A rectangle's right and
// bottom edges are exclusive, as in GDI.
#pragma once

#include <algorithm>

namespace pos::tk {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(Point, Point) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(Size, Size) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    [[nodiscard]] int width() const noexcept { return right - left; }
    [[nodiscard]] int height() const noexcept { return bottom - top; }
    [[nodiscard]] bool empty() const noexcept { return right <= left || bottom <= top; }
    [[nodiscard]] bool contains(Point p) const noexcept {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // Shrinks by the four insets (left, top, right, bottom of `by`); never
    // turns the rectangle inside out.
    [[nodiscard]] Rect deflated(const Rect& by) const noexcept {
        Rect r{left + by.left, top + by.top, right - by.right, bottom - by.bottom};
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
        return r;
    }
    [[nodiscard]] Rect offset(int dx, int dy) const noexcept { return {left + dx, top + dy, right + dx, bottom + dy}; }
    [[nodiscard]] Rect intersect(const Rect& o) const noexcept {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
        if (r.empty()) return {};
        return r;
    }
    [[nodiscard]] bool intersects(const Rect& o) const noexcept { return !intersect(o).empty(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace pos::tk

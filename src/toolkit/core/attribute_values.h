// Reading layout attribute values: numbers, flags, rectangles, sizes,
// colours, attribute lists (the value of a Style) and image clauses. Every
// reader answers "nothing" for a value it cannot read, so the caller keeps
// its default; none of them throws or reads past the value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/core/geometry.h"

namespace pos::tk {

// Layout numbers beyond this magnitude are clamped: no window is that big,
// and the arithmetic of the layout engine stays far from overflow.
inline constexpr int kMaxLayoutNumber = 100000;

[[nodiscard]] std::optional<int> parseInt(std::wstring_view value);
// "true" (any case) is true; everything else false.
[[nodiscard]] bool parseBool(std::wstring_view value);
// "l,t,r,b"; missing trailing numbers count as 0.
[[nodiscard]] std::optional<Rect> parseRect(std::wstring_view value);
// "cx,cy".
[[nodiscard]] std::optional<Size> parseSize(std::wstring_view value);

// An ARGB colour: "#AARRGGBB" (or "#RRGGBB", opaque) and "0xRRGGBB" (opaque;
// eight digits after 0x carry an alpha).
[[nodiscard]] std::optional<std::uint32_t> parseColor(std::wstring_view value);

using AttributeList = std::vector<std::pair<std::wstring, std::wstring>>;
// name="value" pairs separated by blanks, as a Style's value holds them.
// Reading stops at the first malformed pair; pairs before it are kept.
[[nodiscard]] AttributeList parseAttributeList(std::wstring_view value);

// An image attribute: a plain archive path, or clauses file='...' (or
// res='...') with optional source, corner and dest rectangles.
struct ImageRef {
    std::wstring file;
    std::optional<Rect> source;  // part of the image to draw
    Rect corner;                 // nine-grid corners kept unscaled in size
    std::optional<Rect> dest;    // where in the control, relative to its top-left
    bool hole = false;

    [[nodiscard]] bool empty() const noexcept { return file.empty(); }
    friend bool operator==(const ImageRef&, const ImageRef&) = default;
};
[[nodiscard]] ImageRef parseImage(std::wstring_view value);

}  // namespace pos::tk

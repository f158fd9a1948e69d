// What the portable controls draw with, and what a paint manager asks of
// the backend that shows its window. The Win32 backend implements both with
// GDI and GDI+; the headless backend measures text by a fixed rule and draws
// nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/core/attribute_values.h"
#include "toolkit/core/geometry.h"

namespace pos::tk {

class Control;

struct FontSpec {
    std::wstring face;
    int size = 12;  // pixel height of the em box
    bool bold = false;
    bool underline = false;
    bool italic = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Text layout flags; the values are those of DrawText.
namespace textfmt {
inline constexpr unsigned kLeft = 0x0;
inline constexpr unsigned kCenter = 0x1;
inline constexpr unsigned kRight = 0x2;
inline constexpr unsigned kTop = 0x0;
inline constexpr unsigned kVCenter = 0x4;
inline constexpr unsigned kBottom = 0x8;
inline constexpr unsigned kWordBreak = 0x10;
inline constexpr unsigned kSingleLine = 0x20;
inline constexpr unsigned kNoPrefix = 0x800;
inline constexpr unsigned kEndEllipsis = 0x8000;
inline constexpr unsigned kHorizontalMask = 0x3;
inline constexpr unsigned kVerticalMask = 0xC;
}  // namespace textfmt

class Painter {
public:
    virtual ~Painter() = default;
    virtual void fillRect(const Rect& r, std::uint32_t argb) = 0;
    // radius: of each corner, in pixels; edges are anti-aliased.
    virtual void fillRoundRect(const Rect& r, int radius, std::uint32_t argb) = 0;
    // A border of `width` pixels drawn inside r, all four sides whole
    // pixels; rounded (radius as above) when radius > 0.
    virtual void drawBorder(const Rect& r, int width, std::uint32_t argb, int radius) = 0;
    virtual void drawLine(Point from, Point to, int width, std::uint32_t argb) = 0;
    virtual void drawText(const Rect& r, std::wstring_view text, const FontSpec& font, std::uint32_t argb,
                          unsigned format) = 0;
    // Draws an archive image into bounds following the clause (source part,
    // nine-grid corners, dest rectangle scaled by the window's DPI). Above
    // 100 % scale the backend draws "name@2x.ext" instead when the archive
    // has it; clauses stay in 100 % pixels of the plain file. False
    // when the image cannot be found or decoded: the control simply shows
    // without it.
    virtual bool drawImage(const ImageRef& image, const Rect& bounds, int frame) = 0;
    virtual void pushClip(const Rect& r) = 0;
    virtual void popClip() = 0;
};

// A native child window that stands in for a control (the Win32 edit and
// rich edit): the control keeps its model and tells the peer what to show.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void place(const Rect& r, bool visible) = 0;
    virtual void setText(std::wstring_view text) = 0;
    [[nodiscard]] virtual std::wstring text() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setFocus() = 0;
};

struct ImageInfo {
    Size size;
    int frames = 1;
    int frameDelayMs = 100;  // delay of the first frame; animations use it throughout
};

class ManagerHost {
public:
    virtual ~ManagerHost() = default;
    virtual void invalidate(const Rect& r) = 0;
    [[nodiscard]] virtual Size measureText(std::wstring_view text, const FontSpec& font) = 0;
    // Size and frames of an archive image; nothing when it can't be read.
    [[nodiscard]] virtual std::optional<ImageInfo> imageInfo(std::wstring_view file) = 0;
    virtual void setTimer(Control& control, unsigned id, unsigned milliseconds) = 0;
    virtual void killTimer(Control& control, unsigned id) = 0;
    // Gives an edit or rich edit its native stand-in, when the backend has one.
    virtual std::unique_ptr<ControlPeer> createPeer(Control& control) = 0;
    // A combo asks for its drop-down list.
    virtual void openDropDown(Control& combo) = 0;
    // The control tree is about to lose this control (timers, drop-downs).
    virtual void forget(Control& control) = 0;
};

}  // namespace pos::tk

// The base of every control of a layout: name, text, user data, visibility,
// size constraints, colours and images, its place in the tree and the
// rectangle the layout gave it. Sizes are stored as the layout writes them
// (100 % scale); the paint manager scales them to the window's DPI.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/attribute_values.h"
#include "toolkit/core/geometry.h"
#include "toolkit/core/painter.h"

namespace pos::tk {

class CPaintManagerUI;
class Container;

class Control {
public:
    Control();
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    [[nodiscard]] virtual std::wstring_view className() const { return L"Control"; }

    // --- identity and texts
    [[nodiscard]] const std::wstring& name() const noexcept { return name_; }
    void setName(std::wstring_view name);
    // The text as set (an id when the control shows language texts).
    [[nodiscard]] const std::wstring& text() const noexcept { return text_; }
    virtual void setText(std::wstring_view text);
    // What the control shows: the text table's entry when resourcetext is on
    // or the layout gave a text id, the text itself otherwise.
    [[nodiscard]] std::wstring displayText() const;
    [[nodiscard]] const std::wstring& toolTip() const noexcept { return toolTip_; }
    void setToolTip(std::wstring_view tip);
    [[nodiscard]] std::wstring displayToolTip() const;
    [[nodiscard]] const std::wstring& userData() const noexcept { return userData_; }
    void setUserData(std::wstring_view data) { userData_ = std::wstring(data); }
    [[nodiscard]] bool resourceText() const noexcept { return resourceText_; }
    void setResourceText(bool on);
    [[nodiscard]] const std::wstring& virtualWnd() const noexcept { return virtualWnd_; }

    // --- state
    [[nodiscard]] bool isVisible() const noexcept { return visible_; }
    // Visible itself and every container above it.
    [[nodiscard]] bool isVisibleInTree() const noexcept;
    virtual void setVisible(bool visible);
    [[nodiscard]] bool isEnabled() const noexcept { return enabled_; }
    virtual void setEnabled(bool enabled);
    [[nodiscard]] bool isMouseEnabled() const noexcept { return mouseEnabled_; }
    [[nodiscard]] bool isFloat() const noexcept { return float_; }
    [[nodiscard]] virtual bool isFocusable() const { return false; }
    [[nodiscard]] bool isHot() const noexcept { return hot_; }
    [[nodiscard]] bool isPushed() const noexcept { return pushed_; }
    [[nodiscard]] bool isFocused() const noexcept { return focused_; }
    void setHot(bool on);
    void setPushed(bool on);
    virtual void setFocused(bool on);

    // --- size constraints, unscaled (0 = not set)
    [[nodiscard]] int fixedWidth() const noexcept { return width_; }
    [[nodiscard]] int fixedHeight() const noexcept { return height_; }
    void setFixedWidth(int w);
    void setFixedHeight(int h);
    [[nodiscard]] int minWidth() const noexcept { return minWidth_; }
    [[nodiscard]] int minHeight() const noexcept { return minHeight_; }
    [[nodiscard]] int maxWidth() const noexcept { return maxWidth_; }
    [[nodiscard]] int maxHeight() const noexcept { return maxHeight_; }
    void setMinWidth(int w);
    void setMinHeight(int h);
    [[nodiscard]] const Rect& padding() const noexcept { return padding_; }
    [[nodiscard]] bool autoCalcWidth() const noexcept { return autoCalcWidth_; }
    // floatalign: horizontal and vertical placement of a float control.
    [[nodiscard]] unsigned floatAlign() const noexcept { return floatAlign_; }

    // --- attributes
    // Applies one layout attribute (names compare case-blind). Unknown names
    // and unreadable values change nothing; the raw value is kept either way.
    virtual void setAttribute(std::wstring_view name, std::wstring_view value);
    // Applies a Style's attribute list.
    void applyAttributeList(std::wstring_view list);
    // The last raw value set for an attribute, or empty.
    [[nodiscard]] std::wstring attribute(std::wstring_view name) const;

    // --- tree
    [[nodiscard]] Control* parent() const noexcept { return parent_; }
    [[nodiscard]] CPaintManagerUI* manager() const noexcept { return manager_; }
    [[nodiscard]] virtual Container* asContainer() noexcept { return nullptr; }
    // Sets the manager (and parent) of this control and its subtree.
    virtual void setOwner(CPaintManagerUI* manager, Control* parent);

    // --- layout
    [[nodiscard]] const Rect& pos() const noexcept { return rect_; }
    virtual void setPos(const Rect& r);
    // The size the control asks for, scaled; 0 in a dimension means "take
    // what the layout gives".
    [[nodiscard]] virtual Size estimateSize(Size available);
    void needUpdate();  // re-layout the window (size, visibility or text changed)
    void invalidate();  // repaint only

    // --- input
    // The control's action: what a click, Enter on it or a test driver does.
    virtual void activate() {}
    // Does a click on this control (or inside it) mean activate()? A click
    // on a plain label inside a list row activates the row.
    [[nodiscard]] virtual bool isClickable() const { return false; }
    // The window's tree has taken this control (its names are registered).
    virtual void onAttached() {}
    // Edits and rich edits stand on a native window where the backend has one.
    [[nodiscard]] virtual bool wantsPeer() const { return false; }
    // The backend gave the control its native stand-in.
    virtual void peerAttached() {}
    [[nodiscard]] virtual Control* findAt(Point p);
    virtual void onTimer(unsigned id) {}
    // Scrolls the nearest scrolling container (the base passes it up).
    virtual void onScrollWheel(int delta);

    // --- drawing
    virtual void paint(Painter& painter, const Rect& dirty);
    [[nodiscard]] ControlPeer* peer() const noexcept { return peer_.get(); }
    // Expires when the control is destroyed: a handler called from inside
    // the control may remove it from the tree.
    [[nodiscard]] std::weak_ptr<char> lifeToken() const noexcept { return life_; }
    void setPeer(std::unique_ptr<ControlPeer> peer) {
        peer_ = std::move(peer);
        if (peer_) peerAttached();
    }

    // --- look
    [[nodiscard]] std::uint32_t bkColor() const noexcept { return bkColor_; }
    [[nodiscard]] std::uint32_t textColor() const noexcept { return textColor_; }
    [[nodiscard]] int fontId() const noexcept { return font_; }
    // Pixels of the border drawn round the control (bordersize) at the
    // window's DPI: at least one when it has one, none otherwise.
    [[nodiscard]] int borderWidth() const;

protected:
    [[nodiscard]] int scale(int v) const;
    [[nodiscard]] Rect scale(const Rect& r) const;
    [[nodiscard]] FontSpec fontSpec() const;
    [[nodiscard]] Size measure(std::wstring_view text) const;
    bool drawImage(Painter& painter, const ImageRef& image, int frame = 0);
    virtual void paintBkColor(Painter& painter);
    // The background in `color`: the control's rectangle, rounded by
    // borderround, kept inside a rounded border.
    void fillBackground(Painter& painter, std::uint32_t color);
    virtual void paintBkImage(Painter& painter);
    virtual void paintStatusImage(Painter& painter) {}
    virtual void paintText(Painter& painter) {}
    virtual void paintBorder(Painter& painter);
    // The text colour for the current state.
    [[nodiscard]] virtual std::uint32_t currentTextColor() const;

    std::wstring name_;
    std::wstring text_;
    std::wstring toolTip_;
    std::wstring userData_;
    std::wstring virtualWnd_;
    bool resourceText_ = false;
    bool textIsLayoutId_ = false;     // the layout's text is a text id
    bool toolTipIsLayoutId_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    bool mouseEnabled_ = true;
    bool float_ = false;
    bool autoCalcWidth_ = false;
    bool hot_ = false;
    bool pushed_ = false;
    bool focused_ = false;
    unsigned floatAlign_ = 0;
    int width_ = 0, height_ = 0;
    int minWidth_ = 0, minHeight_ = 0;
    int maxWidth_ = kMaxLayoutNumber, maxHeight_ = kMaxLayoutNumber;
    Rect padding_;
    Rect textPadding_;
    std::uint32_t bkColor_ = 0;
    std::uint32_t borderColor_ = 0;
    std::uint32_t textColor_ = 0;
    std::uint32_t disabledTextColor_ = 0;
    int borderSize_ = 0;
    int topBorderSize_ = 0;
    int borderRound_ = 0;
    int font_ = -1;
    unsigned textFormat_ = 0;
    ImageRef bkImage_;
    Rect rect_;
    Control* parent_ = nullptr;
    CPaintManagerUI* manager_ = nullptr;
    std::unique_ptr<ControlPeer> peer_;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
    std::vector<std::pair<std::wstring, std::wstring>> raw_;  // attributes as given
};

// Float alignment bits of floatalign="right,bottom" and the like.
namespace floatalign {
inline constexpr unsigned kLeft = 0x1;
inline constexpr unsigned kCenter = 0x2;
inline constexpr unsigned kRight = 0x4;
inline constexpr unsigned kTop = 0x10;
inline constexpr unsigned kVCenter = 0x20;
inline constexpr unsigned kBottom = 0x40;
}  // namespace floatalign

}  // namespace pos::tk

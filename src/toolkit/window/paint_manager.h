// One window's control tree and everything around it: the name table, the
// fonts, styles and defaults of its layout (and those shared by earlier
// windows), the window's look from its layout, its DPI, notification
// dispatch (with virtual windows), focus, hot and pushed tracking, and the
// layout pass. The backend feeds it input and asks it to paint.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/controls/control.h"
#include "toolkit/core/painter.h"
#include "formats/resources/resource_manager.h"
#include "toolkit/window/notification.h"
#include "toolkit/window/window_handle.h"

namespace pos::tk {

class Option;

// Attributes of the layout's Window element.
struct WindowLook {
    Size size;                 // unscaled; 0 = keep the size given at creation
    Rect sizeBox;              // resize border
    Rect caption;              // drag area (bottom: height from the top; negative counts from the bottom)
    Size roundCorner;
    Size minInfo;
    Size maxInfo;
    std::uint32_t bkColor = 0;
    bool bkTrans = false;
    bool showShadow = false;
    ImageRef shadowImage;
    int shadowSize = 0;
    Rect shadowCorner;
    bool layered = false;
    int textRenderingHint = 0;
};

inline constexpr int kDefaultDpi = 96;

class CPaintManagerUI {
public:
    explicit CPaintManagerUI(ResourceManager& resources);
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    void init(WindowHandle window, ManagerHost* host);
    [[nodiscard]] WindowHandle window() const noexcept { return window_; }
    [[nodiscard]] ManagerHost* host() const noexcept { return host_; }
    [[nodiscard]] ResourceManager& resources() const noexcept { return resources_; }

    // --- the tree
    void attachRoot(std::unique_ptr<Control> root);
    [[nodiscard]] Control* root() const noexcept { return root_.get(); }
    // The control registered last under the name (case-blind), or null.
    [[nodiscard]] Control* findControl(std::wstring_view name) const;
    // The last control of that name inside parent's subtree, or null.
    [[nodiscard]] Control* findSubControlByName(Control* parent, std::wstring_view name) const;
    template <class T>
    [[nodiscard]] T* find(std::wstring_view name) const {
        return dynamic_cast<T*>(findControl(name));
    }
    [[nodiscard]] Control* findControlAt(Point p) const;
    // The options of a group, in registration order.
    [[nodiscard]] std::vector<Option*> optionGroup(std::wstring_view group) const;

    // Called by containers and controls as the tree changes.
    void registerSubtree(Control& c);
    void unregisterSubtree(Control& c);
    void renamed(Control& c, std::wstring_view oldName);
    // Takes a control already out of the tree. While a notification is being
    // dispatched its sender (or a control a handler still walks) may be the
    // one removed, so the control then stays until the window handles a
    // posted kFreeDiscarded with no dispatch running; otherwise it goes now.
    void discard(std::unique_ptr<Control> control);
    // Frees the discarded controls unless a dispatch is running.
    void freeDiscarded();
    void groupChanged(Option& o, std::wstring_view oldGroup);

    // --- notifications
    void addNotifier(NotifyReceiver* receiver);
    void removeNotifier(NotifyReceiver* receiver);
    // Sends synchronously to every notifier of the window.
    void sendNotify(Control* sender, std::wstring_view type, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    void addVirtualWindow(std::wstring_view name, NotifyReceiver* receiver);
    void removeVirtualWindow(std::wstring_view name);
    // Hands the notification to the virtual window its sender names; false
    // when there is none.
    bool routeToVirtualWindow(Notification& n);

    // --- definitions from layouts
    void addFont(int id, FontSpec font, bool isDefault, bool shared);
    // The font of an id scaled to the window's DPI; the default font for an
    // unknown id.
    [[nodiscard]] FontSpec font(int id) const;
    void addStyle(std::wstring_view name, std::wstring_view value, bool shared);
    [[nodiscard]] std::optional<std::wstring> style(std::wstring_view name) const;
    void addDefault(std::wstring_view className, std::wstring_view value, bool shared);
    [[nodiscard]] std::optional<std::wstring> defaultAttributes(std::wstring_view className) const;
    // Forgets the definitions shared between windows (tests start clean).
    static void resetSharedDefinitions();

    [[nodiscard]] WindowLook& look() noexcept { return look_; }

    // --- DPI
    [[nodiscard]] int dpi() const noexcept { return dpi_; }
    void setDpi(int dpi);
    [[nodiscard]] int scale(int v) const noexcept;
    [[nodiscard]] Rect scale(const Rect& r) const noexcept;
    // Sets one DPI for every window open in the process.
    static void setAllDpi(int dpi);

    // --- layout and painting
    void setClientSize(Size size);
    [[nodiscard]] Size clientSize() const noexcept { return client_; }
    void needUpdate() noexcept { layoutPending_ = true; }
    [[nodiscard]] bool layoutPending() const noexcept { return layoutPending_; }
    void layoutIfNeeded();
    void invalidate(const Rect& r);
    void paint(Painter& painter, const Rect& dirty);

    // --- input from the backend
    void onMouseMove(Point p);
    void onMouseLeave();
    void onMouseDown(Point p);
    void onMouseUp(Point p);
    void onMouseWheel(Point p, int delta);
    // Tab, Enter and Space; true when handled.
    bool onKeyDown(unsigned key, bool shift);
    [[nodiscard]] Control* focused() const noexcept { return focus_; }
    void setFocus(Control* c);
    [[nodiscard]] Control* hot() const noexcept { return hot_; }

private:
    void forget(Control& c);
    void focusNext(bool backwards);

    ResourceManager& resources_;
    WindowHandle window_;
    ManagerHost* host_ = nullptr;
    std::unique_ptr<Control> root_;
    std::map<std::wstring, std::vector<Control*>, std::less<>> names_;    // lower-case name
    std::map<std::wstring, std::vector<Option*>, std::less<>> groups_;    // lower-case group
    std::vector<NotifyReceiver*> notifiers_;
    std::map<std::wstring, NotifyReceiver*, std::less<>> virtualWindows_;  // lower-case name
    std::map<int, FontSpec> fonts_;
    std::optional<FontSpec> defaultFont_;
    std::map<std::wstring, std::wstring, std::less<>> styles_;     // lower-case name
    std::map<std::wstring, std::wstring, std::less<>> defaults_;   // lower-case class name
    WindowLook look_;
    int dpi_ = kDefaultDpi;
    Size client_;
    bool layoutPending_ = true;
    Control* hot_ = nullptr;
    Control* pushed_ = nullptr;
    Control* focus_ = nullptr;
    int dispatching_ = 0;                          // nested sendNotify calls
    std::vector<std::unique_ptr<Control>> discarded_;
    bool freePosted_ = false;
};

}  // namespace pos::tk

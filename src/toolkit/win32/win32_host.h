// A Win32 window's services to its paint manager: invalidation, GDI text
// measuring, decoded images, timers by control, native edit and rich edit
// stand-ins, and the combo drop-down.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "toolkit/core/painter.h"
#include "formats/resources/resource_manager.h"
#include "toolkit/win32/font_cache.h"
#include "toolkit/win32/image_cache.h"
#include "platform/win32/windows_api.h"

namespace pos::tk {
class CPaintManagerUI;
class Edit;
}

namespace pos::tk::win32 {

class DropDown;

class Win32Host final : public ManagerHost {
public:
    Win32Host(CPaintManagerUI& manager, ResourceManager& resources);
    ~Win32Host() override;

    void attach(HWND hwnd) noexcept { hwnd_ = hwnd; }
    [[nodiscard]] HWND hwnd() const noexcept { return hwnd_; }

    void invalidate(const Rect& r) override;
    [[nodiscard]] Size measureText(std::wstring_view text, const FontSpec& font) override;
    [[nodiscard]] std::optional<ImageInfo> imageInfo(std::wstring_view file) override;
    void setTimer(Control& control, unsigned id, unsigned milliseconds) override;
    void killTimer(Control& control, unsigned id) override;
    std::unique_ptr<ControlPeer> createPeer(Control& control) override;
    void openDropDown(Control& combo) override;
    void forget(Control& control) override;
    void closeDropDown();

    // WM_TIMER of the window.
    void onTimer(UINT_PTR timerId);
    // WM_COMMAND from a native edit: its text changed.
    void onEditChanged(HWND edit);
    // A native edit took the keyboard focus (clicked): the manager follows.
    void onEditFocused(HWND edit);
    // The DPI changed: fonts and images are made again at the new size.
    void dpiChanged();

    [[nodiscard]] ImageCache& images() noexcept { return images_; }
    [[nodiscard]] FontCache& fonts() noexcept { return fonts_; }
    [[nodiscard]] CPaintManagerUI& manager() noexcept { return manager_; }

    void registerEdit(HWND edit, Edit* control) { edits_[edit] = control; }
    void unregisterEdit(HWND edit) { edits_.erase(edit); }

private:
    CPaintManagerUI& manager_;
    HWND hwnd_ = nullptr;
    ImageCache images_;
    FontCache fonts_;
    std::map<std::pair<Control*, unsigned>, UINT_PTR> timers_;
    std::map<UINT_PTR, std::pair<Control*, unsigned>> timerOwners_;
    UINT_PTR nextTimer_ = 100;
    std::map<HWND, Edit*> edits_;
    std::unique_ptr<DropDown> dropDown_;
};

// Native stand-ins (win32_edit_peers.cpp).
std::unique_ptr<ControlPeer> makeEditPeer(Win32Host& host, Edit& edit);
std::unique_ptr<ControlPeer> makeRichEditPeer(Win32Host& host, Control& richEdit);

}  // namespace pos::tk::win32

// The drop shadow of a skinned window: a layered, click-through window just
// behind it, a little larger, showing the layout's shadow image as a
// nine-part picture whose transparent middle the window covers.
#pragma once

#include "toolkit/core/attribute_values.h"
#include "platform/win32/windows_api.h"

namespace pos::tk::win32 {

class Win32Host;

class WindowShadow {
public:
    WindowShadow() = default;
    ~WindowShadow();
    WindowShadow(const WindowShadow&) = delete;
    WindowShadow& operator=(const WindowShadow&) = delete;

    // image: the shadow picture; size: how far it reaches out from the
    // window (100 % pixels); corner: the picture's nine-part corners.
    void create(HWND host, Win32Host& painterHost, const ImageRef& image, int size, const Rect& corner);
    // Follows the window's place, size, visibility and scale (call on every
    // change of its position or state).
    void follow();
    void destroy();
    // The window has stayed put for a moment (see follow()).
    void settled();

private:
    bool place(RECT& at) const;
    void repaint(const RECT& at);

    HWND host_ = nullptr;
    HWND shadow_ = nullptr;
    Win32Host* painterHost_ = nullptr;
    ImageRef image_;
    int size_ = 0;
    SIZE painted_{};
    POINT paintedAt_{};
    int paintedScale_ = 0;
};

}  // namespace pos::tk::win32

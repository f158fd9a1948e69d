// What the window base needs from a backend: a real (or headless) window
// that forwards its messages to WindowImplBase::handleMessage. The backend
// the entry installed (window_backend.h) makes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "toolkit/core/geometry.h"
#include "toolkit/core/painter.h"
#include "toolkit/window/window_handle.h"

namespace pos::tk {

class WindowImplBase;

class NativeWindow {
public:
    virtual ~NativeWindow() = default;
    // Creates the window; kCreate reaches the window base before it returns.
    [[nodiscard]] virtual bool create(WindowHandle owner, std::wstring_view className, std::wstring_view title,
                                      std::uint32_t style, std::uint32_t exStyle, const Rect& rect) = 0;
    [[nodiscard]] virtual WindowHandle handle() const = 0;
    [[nodiscard]] virtual ManagerHost& host() = 0;
    virtual void show(bool visible, bool activate) = 0;
    [[nodiscard]] virtual bool isVisible() const = 0;
    // Outer rectangle in screen pixels.
    [[nodiscard]] virtual Rect windowRect() const = 0;
    virtual void setWindowRect(const Rect& r, bool activate) = 0;
    // Where centring goes: the owner's rectangle, or the work area.
    [[nodiscard]] virtual Rect centreArea(WindowHandle owner) const = 0;
    virtual void setTitle(std::wstring_view title) = 0;
    virtual void minimize() = 0;
    // Runs a message loop until the window is destroyed, with its owner
    // disabled meanwhile; returns the close code.
    virtual int runModal() = 0;
    virtual void destroy() = 0;
    [[nodiscard]] virtual bool isAlive() const = 0;
    // The system DPI of the primary monitor (96 where unknown).
    [[nodiscard]] virtual int systemDpi() const = 0;
    // Paints what is waiting to be painted now, before the next message.
    virtual void paintNow() = 0;
};

// The installed backend's window; null when no backend is installed.
std::unique_ptr<NativeWindow> createNativeWindow(WindowImplBase& window);

}  // namespace pos::tk

// The Win32 backend's window: a borderless top-level or popup window that
// draws its control tree off-screen with GDI+ and GDI, hit-tests its caption
// and resize border from the layout, keeps its size within the layout's
// minimum and maximum, clips round corners, and turns mouse and keyboard
// input into the paint manager's events.
#pragma once

#include <string>

#include "toolkit/win32/win32_host.h"
#include "toolkit/win32/win32_shadow.h"
#include "toolkit/window/native_window.h"

namespace pos::tk::win32 {

class Win32NativeWindow final : public NativeWindow {
public:
    explicit Win32NativeWindow(WindowImplBase& window);
    ~Win32NativeWindow() override;

    bool create(WindowHandle owner, std::wstring_view className, std::wstring_view title, std::uint32_t style,
                std::uint32_t exStyle, const Rect& rect) override;
    [[nodiscard]] WindowHandle handle() const override { return WindowHandle{hwnd_}; }
    [[nodiscard]] ManagerHost& host() override { return host_; }
    void show(bool visible, bool activate) override;
    [[nodiscard]] bool isVisible() const override;
    [[nodiscard]] Rect windowRect() const override;
    void setWindowRect(const Rect& r, bool activate) override;
    [[nodiscard]] Rect centreArea(WindowHandle owner) const override;
    void setTitle(std::wstring_view title) override;
    void minimize() override;
    int runModal() override;
    void destroy() override;
    [[nodiscard]] bool isAlive() const override;
    [[nodiscard]] int systemDpi() const override;
    void paintNow() override;

    // The toolkit's window behind a handle; null for any other window.
    [[nodiscard]] static Win32NativeWindow* fromHandle(HWND hwnd);
    [[nodiscard]] WindowImplBase& window() const noexcept { return window_; }
    // Draws the whole window, its native children included, into a device
    // context of the window's size (a picture of the window).
    void renderTo(HDC dc);

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT hitTest(LPARAM lParam) const;
    void paint();
    // The control tree's drawing of an area, on white.
    void drawTree(HDC dc, const Rect& area);
    void updateRegion();
    void updateToolTip();
    void keepKeyboardFocus();

    WindowImplBase& window_;
    Win32Host host_;
    WindowShadow shadow_;
    HWND hwnd_ = nullptr;
    HWND modalOwner_ = nullptr;
    HWND toolTip_ = nullptr;
    Control* toolTipFor_ = nullptr;
    std::wstring toolTipText_;
    bool trackingMouse_ = false;
    bool shadowPending_ = false;  // made after the first paint
};

// Keyboard keys that belong to the skinned window even while a native edit
// has the focus (Tab, Escape, Enter): sent to the window instead; true when
// the message was taken. Every message loop calls it before dispatching.
bool preTranslateMessage(MSG& message);
// GetMessageW with an alertable wait: queued APCs (the service status
// notifications of the service control manager) run while the thread waits
// for input. 1 with a message, 0 with WM_QUIT.
int getMessageAlertable(MSG& message);

// DPI awareness, GDI+, common controls and the rich edit library, once.
void ensureProcessSetup();

}  // namespace pos::tk::win32

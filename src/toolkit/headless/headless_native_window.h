// The headless backend's window: a HeadlessWindow for messages, a rectangle
// on an imagined 1920 x 1080 screen, and a modal loop that runs the script a
// test queued for the window's class, then handles the messages of every
// window of its thread until the window is closed.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

#include "toolkit/headless/headless_host.h"
#include "toolkit/headless/headless_window.h"
#include "toolkit/window/native_window.h"

namespace pos::tk {

class HeadlessNativeWindow final : public NativeWindow {
public:
    explicit HeadlessNativeWindow(WindowImplBase& window);
    ~HeadlessNativeWindow() override;

    bool create(WindowHandle owner, std::wstring_view className, std::wstring_view title, std::uint32_t style,
                std::uint32_t exStyle, const Rect& rect) override;
    [[nodiscard]] WindowHandle handle() const override;
    [[nodiscard]] ManagerHost& host() override { return host_; }
    void show(bool visible, bool activate) override;
    [[nodiscard]] bool isVisible() const override { return visible_; }
    [[nodiscard]] Rect windowRect() const override { return rect_; }
    void setWindowRect(const Rect& r, bool activate) override;
    [[nodiscard]] Rect centreArea(WindowHandle owner) const override;
    void setTitle(std::wstring_view title) override { title_ = std::wstring(title); }
    void minimize() override { minimized_ = true; }
    int runModal() override;
    void destroy() override;
    [[nodiscard]] bool isAlive() const override { return alive_; }
    void paintNow() override {}  // nothing is drawn here
    [[nodiscard]] int systemDpi() const override;

    [[nodiscard]] HeadlessHost& headlessHost() noexcept { return host_; }
    [[nodiscard]] HeadlessWindow* messages() noexcept { return messages_.get(); }
    [[nodiscard]] const std::wstring& title() const noexcept { return title_; }
    [[nodiscard]] bool isMinimized() const noexcept { return minimized_; }
    [[nodiscard]] const std::wstring& className() const noexcept { return className_; }
    [[nodiscard]] std::uint32_t style() const noexcept { return style_; }
    [[nodiscard]] std::uint32_t exStyle() const noexcept { return exStyle_; }

private:
    std::intptr_t dispatch(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    WindowImplBase& window_;
    HeadlessHost host_;
    std::unique_ptr<HeadlessWindow> messages_;
    std::wstring title_;
    std::wstring className_;
    std::uint32_t style_ = 0;
    std::uint32_t exStyle_ = 0;
    Rect rect_;
    bool visible_ = false;
    bool alive_ = false;
    bool minimized_ = false;
};

namespace headless {

// A script for the next window of a class that runs modally: it gets the
// window after it is shown and acts in it (clicks, typing, answers). A modal
// window takes the first script queued for its class, else the first queued
// for any class; one without a script just handles messages. Keying by
// class lets a test script nested popups whatever order they open in.
void onNextModal(std::wstring_view windowClass, std::function<void(WindowImplBase&)> script);
// A script for the next modal window of any class.
void onNextModal(std::function<void(WindowImplBase&)> script);
void clearModalScripts();
[[nodiscard]] int pendingModalScripts();
// How long a modal window may stay open after its script before it is
// closed with -1 (a test that forgot to close it fails instead of hanging).
void setModalTimeLimit(std::chrono::milliseconds limit);
// Modal windows that hit the limit since the last call.
[[nodiscard]] int takeModalTimeouts();
// The DPI headless windows report as the system's (default 96).
void setSystemDpi(int dpi);

}  // namespace headless

}  // namespace pos::tk

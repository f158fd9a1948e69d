// A window without a screen: a message handler owned by the thread that
// made it, known to other code by a handle from the backend's handle table.
// As on Win32, messages queue per thread, not per window: sends from the
// owner thread call the handler directly; sends and posts from other threads
// wait in the owner thread's queue, and whichever loop that thread runs (the
// modal loop of any of its windows included) handles them for every window
// of the thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "toolkit/window/window_handle.h"

namespace pos::tk {

class HeadlessWindow {
public:
    using Handler = std::function<std::intptr_t(std::uint32_t, std::uintptr_t, std::intptr_t)>;

    explicit HeadlessWindow(Handler handler);
    // Retires the window (see retire()).
    ~HeadlessWindow();
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    // Null once retired.
    [[nodiscard]] WindowHandle handle() const noexcept { return handle_; }

    // On the owner thread: handles the thread's queued messages until done()
    // holds or the (real-time) limit passes. Returns done().
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Handles what the thread has queued now, without waiting.
    void pumpPending();

    // The window is gone for senders: its handle is never valid again (a
    // window made later gets another), later sends return 0 and posts fail,
    // and senders still waiting are released with 0.
    void retire();

    // The handler, run on the owner thread by the queue.
    [[nodiscard]] std::intptr_t call(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
        return handler_ ? handler_(message, wParam, lParam) : 0;
    }

private:
    Handler handler_;
    WindowHandle handle_;
};

namespace headless {
// The calling thread's message loop, as HeadlessWindow::pumpUntil.
bool pumpThreadUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
// Is the handle one of a live headless window?
[[nodiscard]] bool isLive(WindowHandle window);
// The backend's send, post and quit message (window_handle.h's calls go here).
std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
void postQuitMessage(int exitCode);
}  // namespace headless

// The code of the last postQuitMessage since the previous call, or -1.
int takeHeadlessQuitCode();

}  // namespace pos::tk

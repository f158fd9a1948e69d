// A window as code outside the toolkit knows it: an opaque handle and a
// synchronous send that works from any thread. The send blocks until the
// window's own thread has handled the message, so a record passed by address
// may live on the sender's stack. The calls go to the backend (Win32 or
// headless) that the entry installed (window_backend.h).
#pragma once

#include <cstdint>
#include <functional>

namespace pos::tk {

struct WindowHandle {
    void* native = nullptr;  // HWND on Windows, a handle-table entry on the headless backend

    explicit operator bool() const noexcept { return native != nullptr; }
    friend bool operator==(WindowHandle a, WindowHandle b) noexcept { return a.native == b.native; }
};

// SendMessageW: the handler's result; 0 for a null or destroyed window.
std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
// PostMessageW: queued for the window's thread; false when it can't be.
bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
// PostQuitMessage: ends the calling thread's message loop with the code.
// The headless backend records it (takeHeadlessQuitCode()).
void postQuitMessage(int exitCode);
// Handles the calling thread's messages (sent and posted) until `done`
// says so or limitMs have passed; true when done. For a window that must
// wait for a worker inside a message's handler while the worker still
// sends to it. A quit message found on the way is left for the outer loop.
bool pumpMessagesUntil(const std::function<bool()>& done, std::uint32_t limitMs);

}  // namespace pos::tk

// A window as code outside the toolkit knows it: an opaque handle and a
// synchronous send that works from any thread. The send blocks until the
// window's own thread has handled the message, so a record passed by address
// may live on the sender's stack. The calls go to the backend (Win32 or
// headless) that the entry installed (window_backend.h).
#pragma once

#include <cstdint>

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

}  // namespace pos::tk

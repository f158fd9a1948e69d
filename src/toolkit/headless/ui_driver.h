// Drives a headless window the way a technician would use the real one, and
// reads back what it shows (WindowDriver), and runs the thread's messages
// and timers as the test needs them.
//
//   UiDriver ui(window);
//   ui.type(L"edit_portname", L"IP_10.0.0.7");
//   headless::onNextModal(L"MsgWnd", [](WindowImplBase& popup) { UiDriver(popup).click(L"confirm_btn"); });
//   ui.click(L"btn_start_install");
//   EXPECT_EQ(ui.text(L"title_lb"), L"...");
#pragma once

#include <chrono>
#include <functional>

#include "toolkit/headless/headless_native_window.h"
#include "toolkit/window/window_driver.h"

namespace pos::tk {

class UiDriver : public WindowDriver {
public:
    explicit UiDriver(WindowImplBase& window) : WindowDriver(window) {}

    // A key pressed in the window (Tab, Enter, Escape, arrows).
    void pressKey(unsigned key, bool shift = false);
    // Handles the messages sent or posted so far to the windows of the
    // calling thread.
    void pump();
    // Handles the thread's messages until done() holds; false when the
    // limit passed first.
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Runs every running timer once (animations step a frame).
    void fireTimers();

    [[nodiscard]] HeadlessNativeWindow* native() const;
};

}  // namespace pos::tk

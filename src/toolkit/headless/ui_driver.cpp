/*
 * Test helpers that send keys to the driven window and run the calling thread's headless message
 * loop and the window's timers.
 */
#include "toolkit/headless/ui_driver.h"

#include "toolkit/window/system_messages.h"

namespace pos::tk {

// Null when the window's native side is not headless, and then fireTimers does nothing.
HeadlessNativeWindow* UiDriver::native() const { return dynamic_cast<HeadlessNativeWindow*>(window_.native()); }

void UiDriver::pressKey(unsigned key, bool shift) {
    window_.sendMessage(wm::kKeyDown, key, shift ? 1 : 0);
}

// A zero limit with a condition that is never true handles what is already queued and returns
// without waiting.
void UiDriver::pump() { headless::pumpThreadUntil([] { return false; }, std::chrono::milliseconds(0)); }

bool UiDriver::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return headless::pumpThreadUntil(done, limit);
}

void UiDriver::fireTimers() {
    if (HeadlessNativeWindow* n = native()) n->headlessHost().fireTimers();
}

}  // namespace pos::tk

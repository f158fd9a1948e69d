// A window without a screen: a message handler owned by one thread. Sends
// from that thread call the handler directly; sends from other threads wait
// in a queue until the owner pumps, as SendMessageW waits for the receiving
// thread's message loop.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

#include "toolkit/window/window_handle.h"

namespace pos::tk {

class HeadlessWindow {
public:
    using Handler = std::function<std::intptr_t(std::uint32_t, std::uintptr_t, std::intptr_t)>;

    explicit HeadlessWindow(Handler handler);
    ~HeadlessWindow();
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    [[nodiscard]] WindowHandle handle() noexcept { return WindowHandle{this}; }

    // On the owner thread: handles queued messages until done() holds or the
    // (real-time) limit passes. Returns done().
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Handles what is queued now, without waiting.
    void pumpPending();

    // Backend entry points behind sendMessage/postMessage.
    std::intptr_t send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    bool post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    // The window is gone for senders: later sends return 0 and posts fail,
    // and senders still waiting are released with 0. The object itself may
    // stay until its owner drops it (it may be inside its own handler).
    void retire();

    // Is this a live headless window? (A destroyed one ignores messages.)
    static bool isLive(const void* native);

private:
    struct Pending {
        std::uint32_t message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        bool synchronous;
        std::intptr_t result = 0;
        bool done = false;
    };
    void handleOne(Pending& p);

    Handler handler_;
    std::thread::id owner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Pending*> queue_;
    std::list<Pending> posted_;  // stable addresses while queued
    bool retired_ = false;
};

// The code of the last postQuitMessage since the previous call, or -1.
int takeHeadlessQuitCode();

}  // namespace pos::tk

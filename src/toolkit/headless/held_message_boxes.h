// Message boxes that stay open until the test closes them, as a box on the
// screen keeps the thread that showed it waiting for the user: show() blocks
// (on whatever thread called it, typically a worker) until release(), then
// answers. Tests use it to act while a box is still open.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "toolkit/headless/recording_message_boxes.h"

namespace pos::tk {

class HeldMessageBoxes final : public MessageBoxes {
public:
    using Shown = RecordingMessageBoxes::Shown;

    int show(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
             std::uint32_t flags) override {
        std::unique_lock lock(mutex_);
        shown_.push_back(Shown{owner, text, caption, flags});
        ++open_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return released_; });
        --open_;
        changed_.notify_all();
        return answer_;
    }
    // Waits until `count` boxes have been shown in all; false after the limit.
    bool waitForBoxes(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return shown_.size() >= count; });
    }
    // Closes the open boxes and every later one with the answer (1 = OK).
    void release(int answer = 1) {
        std::lock_guard lock(mutex_);
        answer_ = answer;
        released_ = true;
        changed_.notify_all();
    }
    [[nodiscard]] int openBoxes() const {
        std::lock_guard lock(mutex_);
        return open_;
    }
    [[nodiscard]] std::vector<Shown> shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    [[nodiscard]] std::vector<std::wstring> texts() const {
        std::lock_guard lock(mutex_);
        std::vector<std::wstring> out;
        for (const Shown& s : shown_) out.push_back(s.text);
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Shown> shown_;
    int open_ = 0;
    int answer_ = 1;
    bool released_ = false;
};

}  // namespace pos::tk

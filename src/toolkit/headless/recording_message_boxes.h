// Message boxes without a screen: each one is recorded and answered at once.
#pragma once

#include <mutex>
#include <vector>

#include "toolkit/message_box.h"

namespace pos::tk {

class RecordingMessageBoxes final : public MessageBoxes {
public:
    // One recorded box, kept with the owner, text, caption and flags exactly as show() received
    // them.
    struct Shown {
        WindowHandle owner;
        std::wstring text;
        std::wstring caption;
        std::uint32_t flags = 0;
    };

    // Records the box and returns the current answer at once. The lock keeps boxes shown from
    // several threads in one order and lets setAnswer run alongside them.
    int show(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
             std::uint32_t flags) override {
        std::lock_guard lock(mutex_);
        shown_.push_back(Shown{owner, text, caption, flags});
        return answer_;
    }
    void setAnswer(int answer) {
        std::lock_guard lock(mutex_);
        answer_ = answer;
    }
    // Returns a copy, so the caller can read it while other threads go on showing boxes.
    [[nodiscard]] std::vector<Shown> shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Shown> shown_;
    // Returned by every show() until setAnswer changes it; 1 is OK.
    int answer_ = 1;
};

}  // namespace pos::tk

// The progress window as the command line sees it, without a screen: the
// command's thread waits in runUntilClosed until the job has ended, doing
// what the test asks meanwhile (as a window's loop reads what it shows).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "cli/progress_window.h"

namespace pos::test {

class HeadlessProgress final : public cli::ProgressWindow {
public:
    explicit HeadlessProgress(std::function<void()> whileWaiting = nullptr) : whileWaiting_(std::move(whileWaiting)) {}
    bool showRunning(std::wstring_view) override { return true; }
    [[nodiscard]] tk::WindowHandle logWindow() const override { return {}; }
    void runUntilClosed() override {
        // The loop runs at least once, as a window's loop shows its first
        // paint even when the job ends before the loop starts.
        std::unique_lock lock(mutex_);
        do {
            if (whileWaiting_) {
                lock.unlock();
                whileWaiting_();
                lock.lock();
            }
            if (!done_) ended_.wait_for(lock, std::chrono::milliseconds(1));
        } while (!done_);
    }
    void jobEnded() override {
        std::lock_guard lock(mutex_);
        done_ = true;
        ended_.notify_all();
    }

    // A factory for CommandOutput.
    static cli::ProgressWindowFactory factory(std::function<void()> whileWaiting = nullptr) {
        return [whileWaiting](AppContext&) { return std::make_unique<HeadlessProgress>(whileWaiting); };
    }

private:
    std::function<void()> whileWaiting_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
};

}  // namespace pos::test

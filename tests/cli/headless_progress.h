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
        std::unique_lock lock(mutex_);
        while (!done_) {
            if (whileWaiting_) {
                lock.unlock();
                whileWaiting_();
                lock.lock();
            }
            ended_.wait_for(lock, std::chrono::milliseconds(1));
        }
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

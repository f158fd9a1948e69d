#include "toolkit/headless/headless_window.h"

#include <atomic>
#include <set>

namespace pos::tk {
namespace {

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::set<const void*>& liveWindows() {
    static std::set<const void*> s;
    return s;
}

}  // namespace

HeadlessWindow::HeadlessWindow(Handler handler) : handler_(std::move(handler)), owner_(std::this_thread::get_id()) {
    std::lock_guard lock(registryMutex());
    liveWindows().insert(this);
}

HeadlessWindow::~HeadlessWindow() {
    {
        std::lock_guard lock(registryMutex());
        liveWindows().erase(this);
    }
    // Senders still waiting get 0, as for a window that went away.
    std::lock_guard lock(mutex_);
    for (Pending* p : queue_) p->done = true;
    queue_.clear();
    changed_.notify_all();
}

void HeadlessWindow::retire() {
    {
        std::lock_guard lock(registryMutex());
        liveWindows().erase(this);
    }
    std::lock_guard lock(mutex_);
    retired_ = true;
    for (Pending* p : queue_) p->done = true;
    // Posted records stay until the pump that may be handling one drops it.
    queue_.clear();
    changed_.notify_all();
}

bool HeadlessWindow::isLive(const void* native) {
    std::lock_guard lock(registryMutex());
    return liveWindows().count(native) != 0;
}

void HeadlessWindow::handleOne(Pending& p) { p.result = handler_ ? handler_(p.message, p.wParam, p.lParam) : 0; }

std::intptr_t HeadlessWindow::send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    Pending p{message, wParam, lParam, true};
    if (std::this_thread::get_id() == owner_) {
        handleOne(p);
        return p.result;
    }
    std::unique_lock lock(mutex_);
    if (retired_) return 0;
    queue_.push_back(&p);
    changed_.notify_all();
    changed_.wait(lock, [&] { return p.done; });
    return p.result;
}

bool HeadlessWindow::post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    std::lock_guard lock(mutex_);
    if (retired_) return false;
    posted_.push_back(Pending{message, wParam, lParam, false});
    queue_.push_back(&posted_.back());
    changed_.notify_all();
    return true;
}

void HeadlessWindow::pumpPending() {
    pumpUntil([] { return false; }, std::chrono::milliseconds(0));
}

bool HeadlessWindow::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex_);
    for (;;) {
        while (!queue_.empty()) {
            Pending* p = queue_.front();
            queue_.pop_front();
            lock.unlock();
            handleOne(*p);
            lock.lock();
            if (p->synchronous) {
                p->done = true;
                changed_.notify_all();
            } else {
                // Posted records are owned here; drop the handled one.
                for (auto it = posted_.begin(); it != posted_.end(); ++it)
                    if (&*it == p) { posted_.erase(it); break; }
            }
        }
        lock.unlock();
        const bool finished = done();
        lock.lock();
        if (finished) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        changed_.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(5)),
                            [&] { return !queue_.empty(); });
    }
}

std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (!window || !HeadlessWindow::isLive(window.native)) return 0;
    return static_cast<HeadlessWindow*>(window.native)->send(message, wParam, lParam);
}

namespace {
std::atomic<int> quitCode{-1};
}

void postQuitMessage(int exitCode) { quitCode = exitCode; }

int takeHeadlessQuitCode() { return quitCode.exchange(-1); }

bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (!window || !HeadlessWindow::isLive(window.native)) return false;
    return static_cast<HeadlessWindow*>(window.native)->post(message, wParam, lParam);
}

}  // namespace pos::tk

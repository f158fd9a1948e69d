#include "base/delivery_gate.h"

#include <atomic>

namespace pos {
namespace {

std::atomic<DeliveryGate::Observer> testObserver{nullptr};

}  // namespace

bool DeliveryGate::deliver(const std::function<void()>& delivery) {
    std::lock_guard lock(mutex_);
    if (open_ && delivery) delivery();
    // Seen under the lock: by the time the gate has closed, every delivery
    // tried before has been seen.
    if (const Observer observer = testObserver.load(std::memory_order_acquire)) observer(*this, open_);
    return open_;
}

void DeliveryGate::close() noexcept {
    std::lock_guard lock(mutex_);
    open_ = false;
}

bool DeliveryGate::isOpen() const noexcept {
    std::lock_guard lock(mutex_);
    return open_;
}

void DeliveryGate::observeForTests(Observer observer) noexcept { testObserver.store(observer, std::memory_order_release); }

}  // namespace pos

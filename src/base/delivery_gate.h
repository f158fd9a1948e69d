// The one way a worker hands something to a window that may go while it
// works. The window's owner holds the gate and closes it before the window is
// destroyed; a worker delivers only through the gate, which runs the delivery
// under its lock while it is open and refuses it once it is closed. So no
// delivery can slip in between a worker's look at the window and the window
// going, and nothing reaches whatever Windows later gives the freed handle.
//
// Only non-blocking deliveries (a posted message, a value put into shared
// state) may run under the gate: the thread that closes it is the window's
// own, and it waits for a delivery in progress. A delivery that waited for
// that thread (a sent message) would never end.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace pos {

class DeliveryGate {
public:
    DeliveryGate() = default;
    DeliveryGate(const DeliveryGate&) = delete;
    DeliveryGate& operator=(const DeliveryGate&) = delete;

    [[nodiscard]] static std::shared_ptr<DeliveryGate> make() { return std::make_shared<DeliveryGate>(); }

    // Runs `delivery` while the gate is open, holding the gate's lock so the
    // gate cannot close meanwhile. False (nothing run) once it is closed.
    bool deliver(const std::function<void()>& delivery);

    // Closes the gate: waits for a delivery in progress, then refuses all.
    void close() noexcept;
    [[nodiscard]] bool isOpen() const noexcept;

    // For tests: sees every delivery tried through any gate and whether it
    // ran, on the worker's thread under the gate's lock (so it must not touch
    // the gate). Null to stop watching.
    using Observer = void (*)(const DeliveryGate& gate, bool delivered);
    static void observeForTests(Observer observer) noexcept;

private:
    mutable std::mutex mutex_;
    bool open_ = true;
};

}  // namespace pos

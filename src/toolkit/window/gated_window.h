// A window as a worker may reach it: its handle behind the delivery gate of
// the window's owner. The worker only posts (never sends), and only while
// the gate is open, so nothing reaches the handle once the window is going.
#pragma once

#include <cstdint>
#include <memory>

#include "base/delivery_gate.h"
#include "toolkit/window/window_handle.h"

namespace pos::tk {

class GatedWindow {
public:
    GatedWindow() = default;
    GatedWindow(std::shared_ptr<DeliveryGate> gate, WindowHandle window) : gate_(std::move(gate)), window_(window) {}

    // Posts the message while the gate is open; false when the gate is
    // closed (or missing) or the post failed.
    bool post(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) const;

    [[nodiscard]] WindowHandle window() const noexcept { return window_; }
    [[nodiscard]] const std::shared_ptr<DeliveryGate>& gate() const noexcept { return gate_; }

private:
    std::shared_ptr<DeliveryGate> gate_;
    WindowHandle window_;
};

}  // namespace pos::tk

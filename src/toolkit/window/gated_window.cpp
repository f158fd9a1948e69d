/*
 * Does the post inside the gate's delivery, so it happens only while the gate lets it through.
 */
#include "toolkit/window/gated_window.h"

namespace pos::tk {

bool GatedWindow::post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) const {
    if (!gate_) return false;
    bool posted = false;
    (void)gate_->deliver([&] { posted = postMessage(window_, message, wParam, lParam); });
    return posted;
}

}  // namespace pos::tk

// The core's calls into its backend, through the one the entry installed.
#include "toolkit/window/window_backend.h"

#include <atomic>

namespace pos::tk {
namespace {

// Set once by the entry before any window or worker exists; read from any
// thread.
std::atomic<WindowBackend*> installed{nullptr};

WindowBackend* backend() noexcept { return installed.load(std::memory_order_acquire); }

}  // namespace

void installWindowBackend(WindowBackend& backend) noexcept { installed.store(&backend, std::memory_order_release); }

std::unique_ptr<NativeWindow> createNativeWindow(WindowImplBase& window) {
    WindowBackend* b = backend();
    return b ? b->createNativeWindow(window) : nullptr;
}

std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    WindowBackend* b = backend();
    return b ? b->sendMessage(window, message, wParam, lParam) : 0;
}

bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    WindowBackend* b = backend();
    return b && b->postMessage(window, message, wParam, lParam);
}

void postQuitMessage(int exitCode) {
    if (WindowBackend* b = backend()) b->postQuitMessage(exitCode);
}

bool pumpMessagesUntil(const std::function<bool()>& done, std::uint32_t limitMs) {
    WindowBackend* b = backend();
    return b ? b->pumpMessagesUntil(done, limitMs) : done();
}

std::unique_ptr<DeviceNotifications> registerDeviceInterfaceNotifications(WindowHandle window,
                                                                          const InterfaceClass& interfaceClass) {
    WindowBackend* b = backend();
    return b ? b->registerDeviceInterfaceNotifications(window, interfaceClass) : nullptr;
}

}  // namespace pos::tk

/*
 * Plugs the headless message machinery into the toolkit's WindowBackend interface. HeadlessBackend
 * holds no state of its own: each override forwards straight to the matching free function in the
 * headless namespace, so sends, posts, pumping and device registration all act on the calling
 * thread's queue and the shared handle table those functions keep.
 */
#include "toolkit/headless/headless_backend.h"

#include "toolkit/headless/headless_devices.h"
#include "toolkit/headless/headless_native_window.h"
#include "toolkit/headless/headless_window.h"

namespace pos::tk::headless {
namespace {

class HeadlessBackend final : public WindowBackend {
public:
    std::unique_ptr<NativeWindow> createNativeWindow(WindowImplBase& window) override {
        return std::make_unique<HeadlessNativeWindow>(window);
    }
    std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) override {
        return headless::sendMessage(window, message, wParam, lParam);
    }
    bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                     std::intptr_t lParam) override {
        return headless::postMessage(window, message, wParam, lParam);
    }
    void postQuitMessage(int exitCode) override { headless::postQuitMessage(exitCode); }
    bool pumpMessagesUntil(const std::function<bool()>& done, std::uint32_t limitMs) override {
        return headless::pumpThreadUntil(done, std::chrono::milliseconds(limitMs));
    }
    std::unique_ptr<DeviceNotifications> registerDeviceInterfaceNotifications(
        WindowHandle window, const InterfaceClass& interfaceClass) override {
        return headless::registerDeviceInterfaceNotifications(window, interfaceClass);
    }
};

}  // namespace

// One backend object serves the whole program and is built on the first call; the language makes
// that first construction safe even when threads race to it.
WindowBackend& windowBackend() {
    static HeadlessBackend backend;
    return backend;
}

}  // namespace pos::tk::headless

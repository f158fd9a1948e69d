/*
 * Keeps a process-wide registry of device-interface registrations, keyed by a counter id, and
 * delivers simulated arrivals and removals to the windows registered for a class. Registering
 * hands back an object whose destructor erases its own entry, so a registration lasts as long as
 * the caller keeps that object. Delivery copies the matching windows out under the registry mutex
 * and then sends to each one.
 */
#include "toolkit/headless/headless_devices.h"

#include <map>
#include <mutex>

#include "toolkit/headless/headless_window.h"
#include "toolkit/window/system_messages.h"

namespace pos::tk {
namespace {

struct Registration {
    WindowHandle window;
    InterfaceClass interfaceClass;
};

struct Registry {
    std::mutex mutex;
    std::map<std::uint64_t, Registration> entries;
    std::uint64_t next = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

class HeadlessDeviceNotifications final : public DeviceNotifications {
public:
    explicit HeadlessDeviceNotifications(std::uint64_t id) : id_(id) {}
    ~HeadlessDeviceNotifications() override {
        std::lock_guard lock(registry().mutex);
        registry().entries.erase(id_);
    }

private:
    std::uint64_t id_;
};

}  // namespace

namespace headless {

// A handle that is not a current headless window gets no registration and a null result. The same
// window may register twice, and then it receives each change twice.
std::unique_ptr<DeviceNotifications> registerDeviceInterfaceNotifications(WindowHandle window,
                                                                          const InterfaceClass& interfaceClass) {
    if (!headless::isLive(window)) return nullptr;
    std::lock_guard lock(registry().mutex);
    const std::uint64_t id = registry().next++;
    registry().entries.emplace(id, Registration{window, interfaceClass});
    return std::make_unique<HeadlessDeviceNotifications>(id);
}

bool deliverDeviceInterfaceChange(std::uintptr_t event, const InterfaceClass& interfaceClass,
                                  std::wstring_view devicePath) {
    std::vector<WindowHandle> targets;
    {
        std::lock_guard lock(registry().mutex);
        for (const auto& [id, r] : registry().entries)
            if (r.interfaceClass == interfaceClass) targets.push_back(r.window);
    }
    // Sent outside the lock: a window may drop its registration meanwhile,
    // and a send to a window gone since does nothing.
    const std::vector<std::uint8_t> header = encodeDeviceInterfaceChange(interfaceClass, devicePath);
    // The header's bytes are passed by address. They stay valid for each call because a send
    // returns only after the receiving thread has answered.
    for (WindowHandle w : targets)
        headless::sendMessage(w, wm::kDeviceChange, event, reinterpret_cast<std::intptr_t>(header.data()));
    // True when some registration matched, even if every window has gone since and its send did
    // nothing.
    return !targets.empty();
}

}  // namespace headless
}  // namespace pos::tk

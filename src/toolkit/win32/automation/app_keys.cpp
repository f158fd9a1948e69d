// Keys that act in every window of the program, checked by the toolkit's
// message loops before a key reaches a window.
#include <map>
#include <mutex>

#include "toolkit/win32/win32_automation.h"

namespace pos::tk::win32 {
namespace {

std::mutex keysMutex;
std::map<unsigned, std::function<void()>>& keys() {
    static std::map<unsigned, std::function<void()>> all;
    return all;
}

}  // namespace

void setApplicationKey(unsigned virtualKey, std::function<void()> action) {
    std::lock_guard lock(keysMutex);
    if (action) keys()[virtualKey] = std::move(action);
    else keys().erase(virtualKey);
}

bool runApplicationKey(unsigned virtualKey) {
    std::function<void()> action;
    {
        std::lock_guard lock(keysMutex);
        auto it = keys().find(virtualKey);
        if (it == keys().end()) return false;
        action = it->second;
    }
    // Outside the lock: the action may open a window and run its loop.
    action();
    return true;
}

}  // namespace pos::tk::win32

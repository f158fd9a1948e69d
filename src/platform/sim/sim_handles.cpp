#include "platform/sim/sim_handles.h"

namespace pos::sim {

std::uint64_t SimHandles::opened(std::wstring kind, std::wstring opener) {
    std::lock_guard lock(mutex_);
    const std::uint64_t id = next_++;
    open_.emplace(id, SimOpenHandle{id, std::move(kind), std::move(opener)});
    return id;
}

void SimHandles::closed(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    open_.erase(id);
}

std::vector<SimOpenHandle> SimHandles::stillOpen() const {
    std::lock_guard lock(mutex_);
    std::vector<SimOpenHandle> out;
    for (const auto& [id, handle] : open_) out.push_back(handle);
    return out;
}

}  // namespace pos::sim

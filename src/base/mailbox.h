// Values a worker leaves for a window's thread: the worker puts them in, the
// window takes them all when the message that announces them arrives. Owned
// jointly (shared_ptr) by the window and the job, so whichever goes last frees
// what is left; a window that is gone simply never takes it.
#pragma once

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace pos {

template <class T>
class Mailbox {
public:
    void put(T value) {
        std::lock_guard lock(mutex_);
        values_.push_back(std::move(value));
    }
    // Everything put in since the last take, oldest first.
    [[nodiscard]] std::vector<T> takeAll() {
        std::lock_guard lock(mutex_);
        return std::exchange(values_, {});
    }
    // The newest value put in since the last take (older ones are dropped).
    [[nodiscard]] std::optional<T> takeLatest() {
        std::lock_guard lock(mutex_);
        if (values_.empty()) return std::nullopt;
        std::optional<T> latest(std::move(values_.back()));
        values_.clear();
        return latest;
    }

private:
    std::mutex mutex_;
    std::vector<T> values_;
};

}  // namespace pos

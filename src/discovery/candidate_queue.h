// The ports that accepted a connect, waiting to be asked their state and
// name: filled by the sweep, emptied by the probe threads. It never holds
// more than `capacity`: the sweep starts a connect only while the queue has
// room for it and for every connect still in flight, so a network that
// answers on every address waits for the probes instead of piling up.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace pos::discovery {

struct Candidate {
    std::uint32_t address = 0;  // host byte order
    std::uint16_t port = 0;
};

class CandidateQueue {
public:
    explicit CandidateQueue(std::size_t capacity) : capacity_(capacity) {}

    // False (the candidate is not kept) when the queue is full.
    bool push(const Candidate& c) {
        {
            std::lock_guard lock(mutex_);
            if (items_.size() >= capacity_) return false;
            items_.push_back(c);
        }
        ready_.notify_one();
        return true;
    }
    // True while one more candidate fits besides `pending` that may still come.
    [[nodiscard]] bool hasRoom(std::size_t pending) {
        std::lock_guard lock(mutex_);
        return items_.size() + pending < capacity_;
    }
    // The next candidate; false once the queue is closed and empty.
    [[nodiscard]] bool pop(Candidate& out) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return closed_ || !items_.empty(); });
        if (items_.empty()) return false;
        out = items_.front();
        items_.pop_front();
        return true;
    }
    // No more candidates come; a stopped search drops those still waiting.
    void close(bool dropWaiting) {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
            if (dropWaiting) items_.clear();
        }
        ready_.notify_all();
    }

private:
    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Candidate> items_;
    bool closed_ = false;
};

}  // namespace pos::discovery

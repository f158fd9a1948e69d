#include "base/job_runner.h"

#include <vector>

namespace pos {

JobRunner::~JobRunner() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    requestStopAll();
    joinAll();
}

JobRunner::JobId JobRunner::start(Job job) noexcept {
    std::unique_lock lock(mutex_);
    if (closing_ || !job) return kNoJob;
    reapFinished(lock);
    const JobId id = nextId_++;
    Entry& entry = jobs_[id];
    entry.stop = std::make_shared<std::atomic<bool>>(false);
    StopToken token(entry.stop);
    try {
        // The thread waits for the lock before it runs, so `entry` is in
        // place before the job can finish and look for it.
        entry.thread = std::thread([this, id, token, job = std::move(job), before = beforeEachJob_] {
            try {
                if (before) (*before)();
                job(token);
            } catch (...) {
                // A job reports its own failures; an escaped exception ends
                // only that job, never the program.
            }
            finish(id);
        });
    } catch (...) {
        jobs_.erase(id);
        return kNoJob;
    }
    return id;
}

void JobRunner::setBeforeEachJob(std::function<void()> hook) noexcept {
    std::lock_guard lock(mutex_);
    try {
        beforeEachJob_ = hook ? std::make_shared<const std::function<void()>>(std::move(hook)) : nullptr;
    } catch (...) {
        beforeEachJob_ = nullptr;
    }
}

void JobRunner::finish(JobId id) noexcept {
    std::lock_guard lock(mutex_);
    const auto it = jobs_.find(id);
    if (it != jobs_.end()) it->second.finished = true;
    finishedChanged_.notify_all();
}

// Joins threads whose job already ended, so a long session does not collect
// them. Called with the lock held; the joins are immediate.
void JobRunner::reapFinished(std::unique_lock<std::mutex>& lock) noexcept {
    std::vector<std::thread> done;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (it->second.finished && it->second.thread.joinable()) {
            done.push_back(std::move(it->second.thread));
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
    lock.unlock();
    for (auto& thread : done)
        if (thread.joinable()) thread.join();
    lock.lock();
}

void JobRunner::requestStop(JobId id) noexcept {
    std::lock_guard lock(mutex_);
    const auto it = jobs_.find(id);
    if (it != jobs_.end()) it->second.stop->store(true, std::memory_order_release);
}

void JobRunner::requestStopAll() noexcept {
    std::lock_guard lock(mutex_);
    for (auto& [id, entry] : jobs_) entry.stop->store(true, std::memory_order_release);
}

bool JobRunner::running(JobId id) const noexcept {
    std::lock_guard lock(mutex_);
    const auto it = jobs_.find(id);
    return it != jobs_.end() && !it->second.finished;
}

bool JobRunner::anyRunning() const noexcept {
    std::lock_guard lock(mutex_);
    for (const auto& [id, entry] : jobs_)
        if (!entry.finished) return true;
    return false;
}

// Joins the job's thread outside the lock. The first caller takes the
// thread and joins it (its end is the job's end, so no extra wake-up is
// needed); a caller that finds it taken waits until that join is done.
void JobRunner::joinEntry(std::unique_lock<std::mutex>& lock, JobId id) noexcept {
    auto it = jobs_.find(id);
    if (it == jobs_.end()) return;
    if (it->second.thread.get_id() == std::this_thread::get_id()) return;
    if (!it->second.thread.joinable()) {
        finishedChanged_.wait(lock, [&] { return jobs_.find(id) == jobs_.end(); });
        return;
    }
    std::thread thread = std::move(it->second.thread);
    lock.unlock();
    thread.join();
    lock.lock();
    jobs_.erase(id);
    finishedChanged_.notify_all();
}

void JobRunner::join(JobId id) noexcept {
    std::unique_lock lock(mutex_);
    joinEntry(lock, id);
}

void JobRunner::joinAll() noexcept {
    std::unique_lock lock(mutex_);
    const auto self = std::this_thread::get_id();
    for (;;) {
        JobId next = kNoJob;
        for (const auto& [id, entry] : jobs_)
            if (entry.thread.get_id() != self || !entry.thread.joinable()) {
                next = id;
                break;
            }
        if (next == kNoJob) return;
        joinEntry(lock, next);
    }
}

bool JobRunner::joinAllFor(std::chrono::milliseconds limit) noexcept {
    {
        std::unique_lock lock(mutex_);
        const auto self = std::this_thread::get_id();
        const bool ended = finishedChanged_.wait_for(lock, limit, [&] {
            for (const auto& [id, entry] : jobs_)
                if (!entry.finished && entry.thread.get_id() != self) return false;
            return true;
        });
        if (!ended) return false;
    }
    joinAll();
    return true;
}

}  // namespace pos

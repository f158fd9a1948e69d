// Runs the program's background work. Every worker thread of the program is
// started here: the runner knows which jobs run, asks them to stop at their
// next safe point and joins them before it goes, so no worker outlives the
// objects it was given. Owned by the entry (product, demo, command line,
// tests); destroying it asks every job to stop and waits for all of them.
//
// A job checks its StopToken where stopping leaves nothing half done. Its
// result goes back in its completion message or in a value it was given at its
// start; a job never writes into objects the UI thread owns.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace pos {

// A job's view of a stop request: cheap to copy, safe from any thread.
class StopToken {
public:
    StopToken() = default;  // never asked to stop
    [[nodiscard]] bool stopRequested() const noexcept {
        return flag_ && flag_->load(std::memory_order_acquire);
    }

private:
    friend class JobRunner;
    explicit StopToken(std::shared_ptr<const std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<const std::atomic<bool>> flag_;
};

class JobRunner {
public:
    using JobId = std::uint64_t;
    static constexpr JobId kNoJob = 0;
    using Job = std::function<void(const StopToken&)>;

    JobRunner() = default;
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    // Starts `job` on a thread of its own. kNoJob when no thread could be
    // made or the runner is shutting down; the job then never runs.
    [[nodiscard]] JobId start(Job job) noexcept;

    // Asks one job (or all) to stop at its next check; returns at once.
    void requestStop(JobId id) noexcept;
    void requestStopAll() noexcept;

    [[nodiscard]] bool running(JobId id) const noexcept;
    [[nodiscard]] bool anyRunning() const noexcept;

    // Waits for one job (or all, including those they start meanwhile) to
    // end. A job that joins itself returns at once instead of deadlocking.
    void join(JobId id) noexcept;
    void joinAll() noexcept;
    // joinAll, when every job (but the caller's own) has ended within the
    // limit; false, and nothing joined, when one still runs then.
    [[nodiscard]] bool joinAllFor(std::chrono::milliseconds limit) noexcept;

    // Runs on each job's thread before the job does (null: nothing). Tests
    // use it to start jobs late, so that a job's start meets the thread that
    // started it at another point each run. Set it before the first start.
    void setBeforeEachJob(std::function<void()> hook) noexcept;

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> stop;
        bool finished = false;
    };

    void finish(JobId id) noexcept;
    void reapFinished(std::unique_lock<std::mutex>& lock) noexcept;
    void joinEntry(std::unique_lock<std::mutex>& lock, JobId id) noexcept;

    mutable std::mutex mutex_;
    std::condition_variable finishedChanged_;
    std::map<JobId, Entry> jobs_;
    JobId nextId_ = 1;
    bool closing_ = false;
    std::shared_ptr<const std::function<void()>> beforeEachJob_;
};

}  // namespace pos

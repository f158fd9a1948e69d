// A printer search on a job of the program's runner, owned by whoever
// started it: stop() asks the search to end at its next step and waits for
// its job, and the destructor does the same, so no search outlives its
// owner. The callbacks run on the search's threads; they must not wait for
// the owner's thread (post, don't send).
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "base/job_runner.h"
#include "discovery/network_search.h"

namespace pos::discovery {

class NetworkSearchJob {
public:
    using DoneCallback = std::function<void(const SearchSummary&)>;

    NetworkSearchJob() = default;
    ~NetworkSearchJob() { stop(); }
    NetworkSearchJob(const NetworkSearchJob&) = delete;
    NetworkSearchJob& operator=(const NetworkSearchJob&) = delete;

    // Starts the search on a job of `jobs`, which must outlive this object;
    // false (nothing started) while one runs or when no job can start.
    // `done` runs last, on the search's job.
    bool start(JobRunner& jobs, Sockets& sockets, SearchOptions options, FoundCallback found, DoneCallback done);
    [[nodiscard]] bool running() const noexcept { return state_ && state_->running; }
    // Asks the search to end and waits for its job.
    void stop() noexcept;

private:
    // Shared with the job: the search reads `stop` at every step.
    struct State {
        std::atomic<bool> stop{false};
        std::atomic<bool> running{false};
    };

    JobRunner* jobs_ = nullptr;
    JobRunner::JobId job_ = JobRunner::kNoJob;
    std::shared_ptr<State> state_;
};

}  // namespace pos::discovery

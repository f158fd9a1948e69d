#include "discovery/search_job.h"

namespace pos::discovery {

bool NetworkSearchJob::start(JobRunner& jobs, Sockets& sockets, SearchOptions options, FoundCallback found,
                             DoneCallback done) {
    if (running()) return false;
    stop();  // the last search has ended; its job is joined
    auto state = std::make_shared<State>();
    state->running = true;
    const JobRunner::JobId id =
        jobs.start([state, &sockets, options = std::move(options), found = std::move(found),
                    done = std::move(done)](const StopToken&) {
            const SearchSummary summary = SearchNetwork(sockets, options, state->stop, found);
            state->running = false;
            try {
                if (done) done(summary);
            } catch (...) {
            }
        });
    if (id == JobRunner::kNoJob) return false;
    jobs_ = &jobs;
    job_ = id;
    state_ = std::move(state);
    return true;
}

void NetworkSearchJob::stop() noexcept {
    if (state_) state_->stop = true;
    if (jobs_ && job_ != JobRunner::kNoJob) jobs_->join(job_);
    job_ = JobRunner::kNoJob;
}

}  // namespace pos::discovery

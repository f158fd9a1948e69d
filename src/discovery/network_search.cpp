#include "discovery/network_search.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "discovery/candidate_queue.h"
#include "discovery/printer_probe.h"

namespace pos::discovery {
namespace {

using Clock = std::chrono::steady_clock;

// The longest single wait of the sweep: a stop request is seen this soon.
constexpr std::uint32_t kStepMs = 50;
// The most connects one select can watch.
constexpr std::size_t kMostInFlight = 64;

// Every address of the ranges with every port, in order, made one at a time.
class Targets {
public:
    Targets(std::vector<Ipv4Range> ranges, std::vector<std::uint16_t> ports)
        : ranges_(mergeRanges(std::move(ranges))), ports_(std::move(ports)) {
        std::sort(ports_.begin(), ports_.end());
        ports_.erase(std::unique(ports_.begin(), ports_.end()), ports_.end());
        ports_.erase(std::remove(ports_.begin(), ports_.end(), std::uint16_t{0}), ports_.end());
        if (!ranges_.empty()) address_ = ranges_[0].first;
    }

    bool next(std::uint32_t& address, std::uint16_t& port) noexcept {
        if (ports_.empty()) return false;
        while (range_ < ranges_.size()) {
            if (address_ <= ranges_[range_].last) {
                address = static_cast<std::uint32_t>(address_);
                port = ports_[port_];
                if (++port_ == ports_.size()) {
                    port_ = 0;
                    ++address_;
                }
                return true;
            }
            if (++range_ < ranges_.size()) address_ = ranges_[range_].first;
        }
        return false;
    }

private:
    std::vector<Ipv4Range> ranges_;
    std::vector<std::uint16_t> ports_;
    std::size_t range_ = 0;
    std::uint64_t address_ = 0;  // wider than an address: the last one + 1 still counts
    std::size_t port_ = 0;
};

struct InFlight {
    SocketHandle socket;
    Candidate target;
    Clock::time_point deadline;
};

std::uint32_t msUntil(Clock::time_point t, Clock::time_point now) noexcept {
    if (t <= now) return 0;
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(t - now).count() + 1);
}

// When the search must wind down: asked to stop, or out of time. The
// probes' waits end early once `halt` is set.
struct SearchEnd {
    const std::atomic<bool>& stop;
    Clock::time_point deadline;
    std::atomic<bool> halt{false};
    std::atomic<bool> timeUp{false};

    // True once the search is to end; notes why.
    bool reached() noexcept {
        if (stop) {
            halt = true;
        } else if (Clock::now() >= deadline) {
            timeUp = true;
            halt = true;
        }
        return halt;
    }
};

// The non-blocking connects, at most `concurrency` at a time and only while
// the queue has room for each; each port that accepts goes to the queue.
std::uint64_t sweep(Sockets& sockets, const SearchOptions& options, std::uint32_t connectLimitMs, SearchEnd& end,
                    CandidateQueue& queue) {
    Targets targets(options.ranges, options.tcpPorts);
    const std::size_t most = std::clamp<std::size_t>(options.concurrency, 1, kMostInFlight);
    std::vector<InFlight> inFlight;
    inFlight.reserve(most);
    std::vector<SocketHandle> handles;
    std::vector<ConnectWait> results;
    handles.reserve(most);
    results.reserve(most);
    std::uint64_t asked = 0;
    bool targetsLeft = true;

    while (!end.reached()) {
        while (targetsLeft && inFlight.size() < most && queue.hasRoom(inFlight.size())) {
            Candidate t;
            if (!targets.next(t.address, t.port)) {
                targetsLeft = false;
                break;
            }
            const SocketHandle s = sockets.openTcp();
            if (s == kInvalidSocket) break;  // out of sockets for now: finish those in flight first
            ++asked;
            if (sockets.setBlocking(s, false) != 0) {
                sockets.close(s);
                continue;
            }
            const SocketError e = sockets.connect(s, toNetworkOrder(t.address), t.port);
            if (e == 0) {
                sockets.close(s);
                (void)queue.push(t);
            } else if (e == wsa::kWouldBlock) {
                inFlight.push_back(InFlight{s, t, Clock::now() + std::chrono::milliseconds(connectLimitMs)});
            } else {
                sockets.close(s);  // refused or unreachable at once
            }
        }
        if (inFlight.empty()) {
            if (!targetsLeft) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the probes catch up
            continue;
        }
        handles.clear();
        Clock::time_point earliest = inFlight.front().deadline;
        for (const auto& f : inFlight) {
            handles.push_back(f.socket);
            earliest = std::min(earliest, f.deadline);
        }
        results.assign(handles.size(), ConnectWait::TimedOut);
        sockets.waitConnects(handles, results, std::min(kStepMs, msUntil(earliest, Clock::now())));
        const auto now = Clock::now();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < inFlight.size(); ++i) {
            const ConnectWait r = results[i];
            if (r == ConnectWait::TimedOut && now < inFlight[i].deadline) {
                inFlight[kept++] = inFlight[i];
                continue;
            }
            sockets.close(inFlight[i].socket);
            if (r == ConnectWait::Connected) (void)queue.push(inFlight[i].target);
        }
        inFlight.resize(kept);
    }
    for (const auto& f : inFlight) sockets.close(f.socket);
    return asked;
}

// The probe threads, counted out as they end, so that the search can wait
// for them and still watch its end.
class Probers {
public:
    ~Probers() { join(); }

    // Starts up to `count` threads running `work`; fewer when no more can start.
    template <typename Work>
    void start(std::size_t count, Work work) {
        try {
            for (std::size_t i = 0; i < count; ++i)
                threads_.emplace_back([this, work] {
                    try {
                        work();
                    } catch (...) {
                    }
                    std::lock_guard lock(mutex_);
                    ++ended_;
                    allEnded_.notify_all();
                });
        } catch (...) {
            // Fewer helpers than asked for: those that started do the work.
        }
    }
    [[nodiscard]] bool none() const noexcept { return threads_.empty(); }
    // Waits until every thread has ended or the search reaches its end.
    void waitFor(SearchEnd& end) {
        std::unique_lock lock(mutex_);
        while (!allEnded_.wait_for(lock, std::chrono::milliseconds(kStepMs), [&] { return ended_ == threads_.size(); }))
            if (end.reached()) return;
    }
    void join() noexcept {
        for (auto& t : threads_)
            if (t.joinable()) t.join();
    }

private:
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable allEnded_;
    std::size_t ended_ = 0;
};

}  // namespace

SearchSummary SearchNetwork(Sockets& sockets, const SearchOptions& options, const std::atomic<bool>& stop,
                            const FoundCallback& found) noexcept {
    SearchSummary summary;
    if (const SocketError e = sockets.startup(); e != 0) {
        summary.error = e;
        return summary;
    }
    try {
        const std::uint32_t connectLimitMs = std::clamp<std::uint32_t>(options.connectLimitMs, 1, kLongestWaitMs);
        const std::uint32_t answerLimitMs = std::clamp<std::uint32_t>(options.answerLimitMs, 1, kLongestWaitMs);
        SearchEnd end{stop, Clock::now() + std::chrono::milliseconds(std::min(options.totalLimitMs, kLongestSearchMs))};
        CandidateQueue queue(kMostInFlight);
        std::mutex reporting;
        // Once the search is to end nothing more is asked; a port that
        // accepted is still reported with what it said by then, unless the
        // search was stopped, which reports nothing more.
        auto probe = [&](const Candidate& c) {
            if (stop) return;
            FoundPrinter p;
            p.address = c.address;
            p.tcpPort = c.port;
            p.state = options.query == StatusQuery::None ? PrinterState::NotSupported : PrinterState::NoAnswer;
            if (!end.halt)
                p.state = AskCandidateState(sockets, c.address, c.port, options.query, connectLimitMs, answerLimitMs,
                                            end.halt);
            if (!end.halt) p.name = AskSnmpName(sockets, c.address, options.snmpPort, answerLimitMs, end.halt);
            if (stop) return;
            std::lock_guard lock(reporting);
            ++summary.found;
            if (found) found(p);
        };
        Probers probers;
        probers.start(std::clamp<std::size_t>(options.probeThreads, 1, 16), [&] {
            Candidate c;
            while (queue.pop(c)) probe(c);
        });
        try {
            summary.asked = sweep(sockets, options, connectLimitMs, end, queue);
        } catch (...) {
        }
        queue.close(/*dropWaiting=*/stop.load());
        if (probers.none()) {
            // No helper could start: this thread asks after the sweep.
            Candidate c;
            while (queue.pop(c)) {
                (void)end.reached();
                try {
                    probe(c);
                } catch (...) {
                }
            }
        }
        probers.waitFor(end);
        probers.join();
        summary.timeUp = end.timeUp;
    } catch (...) {
    }
    sockets.cleanup();
    return summary;
}

}  // namespace pos::discovery

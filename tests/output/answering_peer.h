// A printer on 127.0.0.1 for tests that answers: a listener that takes one
// connection at a time, reads three-byte requests and sends back what the
// test's answer function gives for each (nothing for silence), optionally
// after a pause. Real sockets through the platform's socket service.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sockets.h"

namespace pos::test {

// The answer function is called on the peer's own thread, not the test's. Requests are shared with
// the test only through the mutex.
class AnsweringPeer {
public:
    using Request = std::array<std::uint8_t, 3>;
    using AnswerFn = std::function<std::vector<std::uint8_t>(const Request&)>;

    AnsweringPeer(Sockets& sockets, AnswerFn answer, std::chrono::milliseconds pause = {})
        : sockets_(sockets), answer_(std::move(answer)), pause_(pause) {
        // Startup counts only when it returned 0, so the destructor calls cleanup only to match a
        // startup that succeeded.
        started_ = sockets_.startup() == 0;
        listener_ = sockets_.listenLoopback(port_);
        // listenLoopback writes the chosen port into port_. The serving thread starts only if the
        // listener exists, so a failed listen leaves listening() false and no thread running.
        if (listener_ != kInvalidSocket) thread_ = std::thread([this] { serve(); });
    }
    ~AnsweringPeer() {
        // serve checks the flag between its 20 ms waits, so the join returns soon after. An answer
        // pause under way still has to end first.
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ != kInvalidSocket) sockets_.close(listener_);
        if (started_) sockets_.cleanup();
    }
    AnsweringPeer(const AnsweringPeer&) = delete;
    AnsweringPeer& operator=(const AnsweringPeer&) = delete;

    [[nodiscard]] bool listening() const { return listener_ != kInvalidSocket; }
    [[nodiscard]] std::uint16_t port() const { return port_; }
    // Every request received so far, over all connections.
    std::vector<Request> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        while (!stopping_) {
            const SocketHandle s = sockets_.accept(listener_, 20);
            if (s == kInvalidSocket) continue;
            std::vector<std::uint8_t> pending;
            std::uint8_t buffer[256];
            while (!stopping_) {
                const SocketIoResult r = sockets_.receiveWithin(s, buffer, 20);
                // A receive timeout keeps the same connection open. Any other error, or zero bytes
                // from a closed peer, ends it.
                if (r.error == wsa::kTimedOut) continue;
                if (r.error != 0 || r.bytes == 0) break;
                pending.insert(pending.end(), buffer, buffer + r.bytes);
                // Bytes are buffered across receives and cut into three-byte requests. For
                // example, receiving 5 bytes and then 4 gives one request, then two more, with
                // nothing left over.
                while (pending.size() >= 3) {
                    const Request request{pending[0], pending[1], pending[2]};
                    pending.erase(pending.begin(), pending.begin() + 3);
                    {
                        std::lock_guard lock(mutex_);
                        // The request is recorded before answering, so requests() sees it even
                        // when the answer is silence.
                        requests_.push_back(request);
                    }
                    const auto answer = answer_(request);
                    if (answer.empty()) continue;
                    // The pause comes before each answer, which lets a test make the printer
                    // answer late.
                    std::this_thread::sleep_for(pause_);
                    (void)sockets_.send(s, answer);
                }
            }
            // Only after this connection ends does the loop accept the next one.
            sockets_.close(s);
        }
    }

    Sockets& sockets_;
    AnswerFn answer_;
    std::chrono::milliseconds pause_;
    bool started_ = false;
    SocketHandle listener_ = kInvalidSocket;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace pos::test

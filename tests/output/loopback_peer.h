// A printer on 127.0.0.1 for tests: a listener that accepts connections and
// reads what each sends until the sender half-closes. Real sockets (Winsock
// on Windows, BSD on the host), through the platform's socket service.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sockets.h"

namespace pos::test {

class LoopbackPeer {
public:
    struct Connection {
        std::vector<std::uint8_t> bytes;
        bool halfClosed = false;  // the sender's side ended in an orderly close
    };

    // serve: accept and read connections on a thread of its own; otherwise
    // only listen, so that tests can ask whether anyone connected.
    explicit LoopbackPeer(Sockets& sockets, bool serve = true) : sockets_(sockets) {
        started_ = sockets_.startup() == 0;
        listener_ = sockets_.listenLoopback(port_);
        if (serve && listener_ != kInvalidSocket) thread_ = std::thread([this] { serveUntilStopped(); });
    }
    ~LoopbackPeer() {
        stop();
        if (listener_ != kInvalidSocket) sockets_.close(listener_);
        if (started_) sockets_.cleanup();
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    [[nodiscard]] bool listening() const { return listener_ != kInvalidSocket; }
    [[nodiscard]] std::uint16_t port() const { return port_; }

    // Waits until `count` connections have ended (or a few seconds passed)
    // and returns what they sent.
    std::vector<Connection> connections(std::size_t count = 1) {
        for (int i = 0; i < 500; ++i) {
            {
                std::lock_guard lock(mutex_);
                if (done_.size() >= count) return done_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard lock(mutex_);
        return done_;
    }

    // For a listener that does not serve: did a connection arrive?
    bool connectionArrived(std::uint32_t waitMs = 100) {
        const SocketHandle s = sockets_.accept(listener_, waitMs);
        if (s == kInvalidSocket) return false;
        sockets_.close(s);
        return true;
    }

private:
    void serveUntilStopped() {
        while (!stopping_) {
            const SocketHandle s = sockets_.accept(listener_, 50);
            if (s == kInvalidSocket) continue;
            (void)sockets_.setReceiveTimeout(s, 5000);
            Connection c;
            std::vector<std::uint8_t> buffer(64 * 1024);
            for (;;) {
                const SocketIoResult r = sockets_.receive(s, buffer);
                if (r.error != 0) break;
                if (r.bytes == 0) {
                    c.halfClosed = true;
                    break;
                }
                c.bytes.insert(c.bytes.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(r.bytes));
            }
            sockets_.close(s);
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(c));
        }
    }
    void stop() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
    }

    Sockets& sockets_;
    bool started_ = false;
    SocketHandle listener_ = kInvalidSocket;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<Connection> done_;
};

// A port on 127.0.0.1 where nobody listens: one the system just gave a
// listener that is closed again.
inline std::uint16_t refusedLoopbackPort(Sockets& sockets) {
    std::uint16_t port = 0;
    if (sockets.startup() != 0) return 0;
    const SocketHandle s = sockets.listenLoopback(port);
    if (s != kInvalidSocket) sockets.close(s);
    sockets.cleanup();
    return port;
}

}  // namespace pos::test

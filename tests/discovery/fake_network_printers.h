// Printers and SNMP agents for search tests, on loopback addresses the test
// chooses (127.0.1.2, 127.0.2.7, ...), each on its own thread: a TCP
// listener that behaves as told (answers status requests, stays silent,
// talks garbage, floods, closes at once) and a UDP agent that answers SNMP
// GETs as told. Only 127.0.0.0/8 can be listened on.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "discovery/network_search.h"
#include "platform/sockets.h"
#include "formats/snmp/snmp_message.h"

namespace pos::test {

// 127.a.b.c in network byte order.
inline std::uint32_t loopback(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    return discovery::toNetworkOrder((127u << 24) | (std::uint32_t{a} << 16) | (std::uint32_t{b} << 8) | c);
}

enum class PeerBehaviour {
    Answers,      // answers each status request with the given byte
    Silent,       // accepts, reads, never answers
    Garbage,      // answers each request with bytes that are no status
    Flood,        // sends megabytes as soon as connected
    ClosesAtOnce  // accepts and closes
};

class FakeNetworkPrinter {
public:
    // statusBytes: the answers to DLE EOT 1, 2, 3 and 4 (ready unless told).
    FakeNetworkPrinter(Sockets& sockets, std::uint32_t ipv4, std::uint16_t port, PeerBehaviour behaviour,
                       std::array<std::uint8_t, 4> statusBytes = {0x12, 0x12, 0x12, 0x12})
        : sockets_(sockets), behaviour_(behaviour), statusBytes_(statusBytes) {
        started_ = sockets_.startup() == 0;
        listener_ = sockets_.listenOn(ipv4, port);
        if (listener_ != kInvalidSocket) thread_ = std::thread([this] { serve(); });
    }
    ~FakeNetworkPrinter() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ != kInvalidSocket) sockets_.close(listener_);
        if (started_) sockets_.cleanup();
    }
    FakeNetworkPrinter(const FakeNetworkPrinter&) = delete;
    FakeNetworkPrinter& operator=(const FakeNetworkPrinter&) = delete;
    [[nodiscard]] bool listening() const { return listener_ != kInvalidSocket; }

private:
    void serve() {
        while (!stopping_) {
            const SocketHandle s = sockets_.accept(listener_, 20);
            if (s == kInvalidSocket) continue;
            if (behaviour_ != PeerBehaviour::ClosesAtOnce) talk(s);
            sockets_.close(s);
        }
    }
    void talk(SocketHandle s) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        if (behaviour_ == PeerBehaviour::Flood) {
            std::vector<std::uint8_t> junk(64 * 1024, 0xEE);
            (void)sockets_.setSendTimeout(s, 100);
            for (int i = 0; i < 64 && !stopping_ && sockets_.send(s, junk).error == 0; ++i) {
            }
        }
        std::uint8_t buffer[256];
        std::vector<std::uint8_t> pending;
        while (!stopping_ && std::chrono::steady_clock::now() < until) {
            const SocketIoResult r = sockets_.receiveWithin(s, buffer, 20);
            if (r.error == wsa::kTimedOut) continue;
            if (r.error != 0 || r.bytes == 0) return;
            pending.insert(pending.end(), buffer, buffer + r.bytes);
            for (; pending.size() >= 3; pending.erase(pending.begin(), pending.begin() + 3)) {
                if (behaviour_ == PeerBehaviour::Answers) {
                    const std::uint8_t n = pending[2] >= 1 && pending[2] <= 4 ? pending[2] : 1;
                    const std::uint8_t b[1] = {statusBytes_[n - 1]};
                    (void)sockets_.send(s, b);
                } else if (behaviour_ == PeerBehaviour::Garbage) {
                    const std::uint8_t b[5] = {'H', 'E', 'L', 'L', 'O'};
                    (void)sockets_.send(s, b);
                }
            }
        }
    }

    Sockets& sockets_;
    PeerBehaviour behaviour_;
    std::array<std::uint8_t, 4> statusBytes_;
    bool started_ = false;
    SocketHandle listener_ = kInvalidSocket;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// An SNMP agent: each datagram goes to the test's answer function (the
// decoded request, or nothing for bytes that are none), whose bytes are sent
// back (nothing for none).
class FakeSnmpAgent {
public:
    using AnswerFn = std::function<std::vector<std::uint8_t>(const std::optional<snmp::Message>&)>;

    FakeSnmpAgent(Sockets& sockets, std::uint32_t ipv4, std::uint16_t port, AnswerFn answer)
        : sockets_(sockets), answer_(std::move(answer)) {
        started_ = sockets_.startup() == 0;
        socket_ = sockets_.bindUdp(ipv4, port);
        if (socket_ != kInvalidSocket) thread_ = std::thread([this] { serve(); });
    }
    ~FakeSnmpAgent() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        if (socket_ != kInvalidSocket) sockets_.close(socket_);
        if (started_) sockets_.cleanup();
    }
    FakeSnmpAgent(const FakeSnmpAgent&) = delete;
    FakeSnmpAgent& operator=(const FakeSnmpAgent&) = delete;
    [[nodiscard]] bool bound() const { return socket_ != kInvalidSocket; }
    [[nodiscard]] int requests() const { return requests_; }

    // The answer a real agent gives: the object asked for with this text.
    static std::vector<std::uint8_t> named(const std::optional<snmp::Message>& request, const std::string& name) {
        if (!request) return {};
        snmp::Message m = *request;
        m.type = snmp::PduType::GetResponse;
        m.text = name;
        return snmp::encode(m);
    }

private:
    void serve();

    Sockets& sockets_;
    AnswerFn answer_;
    bool started_ = false;
    SocketHandle socket_ = kInvalidSocket;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

inline void FakeSnmpAgent::serve() {
    while (!stopping_) {
        std::uint8_t buffer[2048];
        UdpPeer from;
        const SocketIoResult r = sockets_.receiveFromWithin(socket_, buffer, 20, from);
        if (r.error != 0) continue;
        ++requests_;
        const std::vector<std::uint8_t> answer = answer_(snmp::decode(std::span<const std::uint8_t>(buffer, r.bytes)));
        if (!answer.empty()) (void)sockets_.sendTo(socket_, from.ipv4, from.port, answer);
    }
}

}  // namespace pos::test

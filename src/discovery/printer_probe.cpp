#include "discovery/printer_probe.h"

#include <atomic>
#include <chrono>
#include <algorithm>
#include <span>

#include "discovery/ipv4_range.h"
#include "formats/snmp/snmp_message.h"

namespace pos::discovery {
namespace {

using Clock = std::chrono::steady_clock;

// A socket closed with the scope that opened it.
class OwnedSocket {
public:
    OwnedSocket(Sockets& sockets, SocketHandle s) noexcept : sockets_(sockets), s_(s) {}
    ~OwnedSocket() {
        if (s_ != kInvalidSocket) sockets_.close(s_);
    }
    OwnedSocket(const OwnedSocket&) = delete;
    OwnedSocket& operator=(const OwnedSocket&) = delete;
    [[nodiscard]] SocketHandle get() const noexcept { return s_; }

private:
    Sockets& sockets_;
    SocketHandle s_;
};

std::uint32_t msLeft(Clock::time_point until) noexcept {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? static_cast<std::uint32_t>(left) : 0;
}

// Request ids differ from one question to the next, so a late answer to an
// earlier one is not taken for this one's.
std::atomic<std::uint32_t> g_nextRequestId{0x2F10};

// The longest single wait: a stop request is seen this soon.
constexpr std::uint32_t kSliceMs = 50;

// A connected socket for the status requests; each answer is waited for in
// slices, so that a stopped search doesn't wait out a silent printer.
class StoppableSocketLink final : public StatusLink {
public:
    StoppableSocketLink(Sockets& sockets, SocketHandle socket, const std::atomic<bool>& stop)
        : sockets_(sockets), socket_(socket), stop_(stop) {}

    StatusExchange exchange(std::span<const std::uint8_t> request, std::span<std::uint8_t> answer,
                            std::uint32_t limitMs) noexcept override {
        using Outcome = StatusExchange::Outcome;
        const SocketIoResult sent = sockets_.send(socket_, request);
        if (sent.error != 0 || sent.bytes != request.size()) return {Outcome::Failed, 0};
        const auto until = Clock::now() + std::chrono::milliseconds(limitMs);
        while (!stop_) {
            const std::uint32_t left = msLeft(until);
            const SocketIoResult got = sockets_.receiveWithin(socket_, answer, std::min(left, kSliceMs));
            if (got.error == wsa::kTimedOut && left > kSliceMs) continue;
            // A reset or a close without a word is as good as silence.
            if (got.error != 0 || got.bytes == 0) break;
            return {Outcome::Answered, got.bytes < answer.size() ? got.bytes : answer.size()};
        }
        return {Outcome::Silent, 0};
    }

private:
    Sockets& sockets_;
    SocketHandle socket_;
    const std::atomic<bool>& stop_;
};

}  // namespace

PrinterState AskCandidateState(Sockets& sockets, std::uint32_t address, std::uint16_t port, StatusQuery query,
                               std::uint32_t connectLimitMs, std::uint32_t answerLimitMs,
                               const std::atomic<bool>& stop) noexcept {
    if (query == StatusQuery::None) return PrinterState::NotSupported;
    OwnedSocket s(sockets, sockets.openTcp());
    if (s.get() == kInvalidSocket) return PrinterState::NoAnswer;
    (void)sockets.setSendTimeout(s.get(), answerLimitMs);
    if (sockets.setBlocking(s.get(), false) != 0) return PrinterState::NoAnswer;
    (void)sockets.connect(s.get(), toNetworkOrder(address), port);
    if (sockets.waitConnected(s.get(), connectLimitMs) != ConnectWait::Connected) return PrinterState::NoAnswer;
    if (sockets.setBlocking(s.get(), true) != 0) return PrinterState::NoAnswer;
    StoppableSocketLink link(sockets, s.get(), stop);
    const PrinterState state = AskPrinterStatus(link, query, answerLimitMs);
    // A request that could not even be sent is silence to a search.
    return state == PrinterState::RequestFailed ? PrinterState::NoAnswer : state;
}

std::wstring AskSnmpName(Sockets& sockets, std::uint32_t address, std::uint16_t snmpPort, std::uint32_t limitMs,
                         const std::atomic<bool>& stop) noexcept {
    try {
        OwnedSocket s(sockets, sockets.openUdp());
        if (s.get() == kInvalidSocket) return {};
        const std::uint32_t peer = toNetworkOrder(address);
        const std::uint32_t firstId = g_nextRequestId.fetch_add(2) & 0x7FFFFFFF;
        const std::span<const std::uint32_t> objects[2] = {snmp::kHrDeviceDescr1, snmp::kSysDescr};
        for (int i = 0; i < 2; ++i) {
            snmp::Message get;
            get.community = std::string(snmp::kPublicCommunity);
            get.requestId = static_cast<std::int32_t>(firstId + static_cast<std::uint32_t>(i));
            get.oid.assign(objects[i].begin(), objects[i].end());
            (void)sockets.sendTo(s.get(), peer, snmpPort, snmp::encode(get));
        }
        std::wstring names[2];
        bool answered[2] = {false, false};
        const auto until = Clock::now() + std::chrono::milliseconds(limitMs);
        // A peer that floods the socket is read only until the limit, and
        // only so many datagrams.
        std::uint8_t buffer[1500];
        for (int datagrams = 0; datagrams < 16 && !(answered[0] && answered[1]) && !stop;) {
            UdpPeer from;
            const std::uint32_t left = msLeft(until);
            const SocketIoResult got = sockets.receiveFromWithin(s.get(), buffer, std::min(left, kSliceMs), from);
            if (got.error == wsa::kTimedOut && left > kSliceMs) continue;
            if (got.error != 0) break;
            ++datagrams;
            if (from.ipv4 != peer || from.port != snmpPort) continue;
            const auto answer = snmp::decode(std::span<const std::uint8_t>(buffer, got.bytes));
            if (!answer || answer->type != snmp::PduType::GetResponse) continue;
            for (int i = 0; i < 2; ++i) {
                if (answer->requestId != static_cast<std::int32_t>(firstId + static_cast<std::uint32_t>(i))) continue;
                answered[i] = true;
                // An error (no such object) or another object's value is no name.
                const bool sameObject = answer->oid.size() == objects[i].size() &&
                                        std::equal(objects[i].begin(), objects[i].end(), answer->oid.begin());
                if (sameObject && answer->errorStatus == 0 && answer->text) names[i] = snmp::displayText(*answer->text);
            }
            if (!names[0].empty()) break;  // the device's own description is the better name
        }
        return names[0].empty() ? names[1] : names[0];
    } catch (...) {
        return {};
    }
}

}  // namespace pos::discovery

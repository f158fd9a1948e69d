// The printer search of a /24 on loopback (127.0.31.0/24, three printers
// that answer their status and SNMP at once) against its baseline in the
// same run: a plain connect sweep of the same addresses and ports with the
// same concurrency (64) and connect limit, that only closes what connects.
// The ratio is the cost of asking the printers found while sweeping.
// Memory: the search holds at most 64 connects in flight and candidates
// waiting together, whatever the range's size; the sweep 64 connects.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "discovery/fake_network_printers.h"
#include "discovery/network_search.h"

namespace pos {
namespace {

using Clock = std::chrono::steady_clock;

constexpr wchar_t kRange[] = L"127.0.31.0/24";
constexpr std::uint16_t kSnmpPort = 16161;
constexpr std::uint32_t kLimitMs = 300;

discovery::SearchOptions benchOptions() {
    discovery::SearchOptions o;
    o.ranges.push_back(*discovery::parseRange(kRange));
    o.connectLimitMs = kLimitMs;
    o.answerLimitMs = kLimitMs;
    o.snmpPort = kSnmpPort;
    return o;
}

// The benchmark never asks anything outside 127.0.0.0/8.
bool onlyLoopback(const discovery::SearchOptions& o) {
    for (const auto& r : o.ranges)
        if ((r.first >> 24) != 127 || (r.last >> 24) != 127) return false;
    return !o.ranges.empty();
}

struct Printers {
    explicit Printers(Sockets& s) {
        for (std::uint8_t host : {10, 20, 30}) {
            printers.push_back(std::make_unique<test::FakeNetworkPrinter>(s, test::loopback(0, 31, host), 9100,
                                                                          test::PeerBehaviour::Answers));
            agents.push_back(std::make_unique<test::FakeSnmpAgent>(
                s, test::loopback(0, 31, host), kSnmpPort,
                [](const auto& r) { return test::FakeSnmpAgent::named(r, "RX-POS80"); }));
        }
    }
    bool ready() const {
        for (const auto& p : printers)
            if (!p->listening()) return false;
        for (const auto& a : agents)
            if (!a->bound()) return false;
        return true;
    }
    std::vector<std::unique_ptr<test::FakeNetworkPrinter>> printers;
    std::vector<std::unique_ptr<test::FakeSnmpAgent>> agents;
};

// The baseline: every address and port once, 64 connects in flight, each
// given the same limit; a connect that succeeds is closed.
std::size_t plainSweep(Sockets& sockets, const discovery::SearchOptions& o) {
    struct Pending {
        SocketHandle s;
        Clock::time_point deadline;
    };
    std::vector<Pending> inFlight;
    std::vector<SocketHandle> handles;
    std::vector<ConnectWait> results;
    std::size_t connected = 0;
    const discovery::Ipv4Range range = o.ranges.front();
    std::uint64_t address = range.first;
    std::size_t port = 0;
    for (;;) {
        while (inFlight.size() < 64 && address <= range.last) {
            const SocketHandle s = sockets.openTcp();
            const std::uint16_t p = o.tcpPorts[port];
            const std::uint32_t a = static_cast<std::uint32_t>(address);
            if (++port == o.tcpPorts.size()) {
                port = 0;
                ++address;
            }
            if (s == kInvalidSocket) break;
            (void)sockets.setBlocking(s, false);
            const SocketError e = sockets.connect(s, discovery::toNetworkOrder(a), p);
            if (e == wsa::kWouldBlock) inFlight.push_back({s, Clock::now() + std::chrono::milliseconds(kLimitMs)});
            else {
                connected += e == 0;
                sockets.close(s);
            }
        }
        if (inFlight.empty()) break;
        handles.clear();
        for (const auto& f : inFlight) handles.push_back(f.s);
        results.assign(handles.size(), ConnectWait::TimedOut);
        sockets.waitConnects(handles, results, 50);
        const auto now = Clock::now();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < inFlight.size(); ++i) {
            if (results[i] == ConnectWait::TimedOut && now < inFlight[i].deadline) {
                inFlight[kept++] = inFlight[i];
                continue;
            }
            connected += results[i] == ConnectWait::Connected;
            sockets.close(inFlight[i].s);
        }
        inFlight.resize(kept);
    }
    return connected;
}

void BM_PlainConnectSweep24(benchmark::State& state) {
    auto sockets = makeSystemSockets();
    (void)sockets->startup();
    Printers printers(*sockets);
    const auto o = benchOptions();
    if (!printers.ready() || !onlyLoopback(o)) state.SkipWithError("no loopback printers");
    for (auto _ : state)
        if (plainSweep(*sockets, o) != 3) state.SkipWithError("the sweep did not find the three printers");
    sockets->cleanup();
}

void BM_PrinterSearch24(benchmark::State& state) {
    auto sockets = makeSystemSockets();
    Printers printers(*sockets);
    const auto o = benchOptions();
    if (!printers.ready() || !onlyLoopback(o)) state.SkipWithError("no loopback printers");
    const std::atomic<bool> never{false};
    for (auto _ : state) {
        std::atomic<int> found{0};
        (void)discovery::SearchNetwork(*sockets, o, never, [&](const discovery::FoundPrinter& p) {
            found += p.state == PrinterState::Ready && p.name == L"RX-POS80";
        });
        if (found != 3) state.SkipWithError("the search did not find the three printers");
    }
}

BENCHMARK(BM_PlainConnectSweep24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrinterSearch24)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pos

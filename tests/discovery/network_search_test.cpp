// The printer search against printers and SNMP agents that the tests start
// on their own loopback addresses (each test its own block of 127.0.x.0, so
// tests running side by side never meet; the full subnet's block is chosen
// per process, away from them): exactly the listening ports are
// found, with their state and name; peers that misbehave end in bounded
// time with a sane row; a stop ends the search at once.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "discovery/candidate_queue.h"
#include "discovery/fake_network_printers.h"
#include "discovery/loopback_search.h"
#include "discovery/network_search.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace pos {
namespace {

using discovery::FoundPrinter;
using discovery::SearchOptions;
using test::FakeNetworkPrinter;
using test::FakeSnmpAgent;
using test::loopback;
using test::PeerBehaviour;
using Clock = std::chrono::steady_clock;

// SNMP's own port needs the administrator; the agents of these tests sit on
// this one, and the searches ask there.
constexpr std::uint16_t kTestSnmpPort = 16161;

SearchOptions loopbackOptions(const wchar_t* range) {
    SearchOptions o;
    o.ranges.push_back(*discovery::parseRange(range));
    o.connectLimitMs = 300;
    o.answerLimitMs = 300;
    o.snmpPort = kTestSnmpPort;
    return o;
}

std::vector<FoundPrinter> sorted(std::vector<FoundPrinter> found) {
    std::sort(found.begin(), found.end(), [](const FoundPrinter& a, const FoundPrinter& b) {
        return a.address != b.address ? a.address < b.address : a.tcpPort < b.tcpPort;
    });
    return found;
}

class NetworkSearchTest : public ::testing::Test {
protected:
    std::unique_ptr<Sockets> sockets = makeSystemSockets();
};

TEST_F(NetworkSearchTest, FindsExactlyTheListeningPortsWithTheirStateAndName) {
    // Ready, with a name; paper out (roll sensor), nameless; a print server's
    // second port, cover open; and an SNMP agent with no printer behind it.
    FakeNetworkPrinter ready(*sockets, loopback(0, 11, 2), 9100, PeerBehaviour::Answers);
    FakeNetworkPrinter paperOut(*sockets, loopback(0, 11, 7), 9100, PeerBehaviour::Answers, {0x12, 0x12, 0x12, 0x72});
    FakeNetworkPrinter coverOpen(*sockets, loopback(0, 11, 9), 9101, PeerBehaviour::Answers, {0x12, 0x16, 0x12, 0x12});
    FakeSnmpAgent readyName(*sockets, loopback(0, 11, 2), kTestSnmpPort, [](const auto& request) {
        // hrDeviceDescr.1 is the model; sysDescr.0 the firmware.
        const bool device = request && request->oid.size() == std::size(snmp::kHrDeviceDescr1);
        return FakeSnmpAgent::named(request, device ? "RX-POS80 Ethernet\t" : "Firmware 2.1");
    });
    FakeSnmpAgent lonelyAgent(*sockets, loopback(0, 11, 20), kTestSnmpPort,
                              [](const auto& request) { return FakeSnmpAgent::named(request, "Switch"); });
    ASSERT_TRUE(ready.listening() && paperOut.listening() && coverOpen.listening());
    ASSERT_TRUE(readyName.bound() && lonelyAgent.bound());

    const auto found = sorted(test::searchLoopback(*sockets, loopbackOptions(L"127.0.11.0/27")));

    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(discovery::dottedText(found[0].address), L"127.0.11.2");
    EXPECT_EQ(found[0].tcpPort, 9100);
    EXPECT_EQ(found[0].state, PrinterState::Ready);
    EXPECT_EQ(found[0].name, L"RX-POS80 Ethernet");  // the tab made a blank, then cut
    EXPECT_EQ(discovery::dottedText(found[1].address), L"127.0.11.7");
    EXPECT_EQ(found[1].state, PrinterState::PaperEnd);
    EXPECT_EQ(found[1].name, L"");
    EXPECT_EQ(discovery::dottedText(found[2].address), L"127.0.11.9");
    EXPECT_EQ(found[2].tcpPort, 9101);
    EXPECT_EQ(found[2].state, PrinterState::CoverOpen);
    // The agent was asked once per object for the printer: no address twice.
    EXPECT_EQ(readyName.requests(), 2);
}

TEST_F(NetworkSearchTest, MisbehavingPeersEndInBoundedTimeWithASaneRow) {
    struct Peer {
        std::uint8_t host;
        PeerBehaviour behaviour;
        PrinterState expected;
        FakeSnmpAgent::AnswerFn agent;
    };
    const auto truncated = [](const auto& r) {
        auto bytes = FakeSnmpAgent::named(r, "Cut short");
        bytes.resize(bytes.size() / 2);
        return bytes;
    };
    const auto lyingLength = [](const auto& r) {
        auto bytes = FakeSnmpAgent::named(r, "Liar");
        bytes[1] = 0x82;  // the outer sequence claims 64 KB more than came
        return bytes;
    };
    const auto deep = [](const auto&) {
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < 400; ++i) bytes.insert(bytes.end(), {0x30, 0x81, 0xFF});
        return bytes;
    };
    const auto huge = [](const auto& r) { return FakeSnmpAgent::named(r, std::string(60000, 'A')); };
    const Peer peers[] = {
        {2, PeerBehaviour::Silent, PrinterState::NoAnswer, truncated},
        {3, PeerBehaviour::Garbage, PrinterState::InvalidAnswer, lyingLength},
        {4, PeerBehaviour::Flood, PrinterState::InvalidAnswer, deep},
        {5, PeerBehaviour::ClosesAtOnce, PrinterState::NoAnswer, huge},
    };
    std::vector<std::unique_ptr<FakeNetworkPrinter>> printers;
    std::vector<std::unique_ptr<FakeSnmpAgent>> agents;
    for (const Peer& p : peers) {
        printers.push_back(std::make_unique<FakeNetworkPrinter>(*sockets, loopback(0, 12, p.host), 9100, p.behaviour));
        agents.push_back(std::make_unique<FakeSnmpAgent>(*sockets, loopback(0, 12, p.host), kTestSnmpPort, p.agent));
        ASSERT_TRUE(printers.back()->listening() && agents.back()->bound());
    }

    const auto began = Clock::now();
    const auto found = sorted(test::searchLoopback(*sockets, loopbackOptions(L"127.0.12.0/28")));
    const auto took = Clock::now() - began;

    ASSERT_EQ(found.size(), std::size(peers));
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found[i].address, discovery::toHostOrder(loopback(0, 12, peers[i].host)));
        EXPECT_EQ(found[i].state, peers[i].expected);
        EXPECT_EQ(found[i].name, L"");  // no datagram here is a good answer
    }
    // Each wait is bounded by the 300 ms limits: a status question or two and
    // the SNMP answers per peer, the peers asked side by side.
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST_F(NetworkSearchTest, AStopEndsTheSearchWithoutWaitingOutASilentPrinter) {
    FakeNetworkPrinter silent(*sockets, loopback(0, 13, 2), 9100, PeerBehaviour::Silent);
    ASSERT_TRUE(silent.listening());
    SearchOptions o = loopbackOptions(L"127.0.13.0/24");
    o.answerLimitMs = 20000;  // without the stop, the silent printer holds the search 40 s
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop = true;
    });
    const auto began = Clock::now();
    const auto found = test::searchLoopback(*sockets, o, &stop);
    const auto took = Clock::now() - began;
    stopper.join();
    EXPECT_TRUE(found.empty());  // the stopped question reports nothing
    EXPECT_LT(took, std::chrono::seconds(2));
}

TEST_F(NetworkSearchTest, ASearchWhosePrintersAllAnswerSlowlyEndsAtItsLimitWithWhatItFound) {
    // Three printers that take every connect and answer nothing, asked one
    // at a time with the longest waits: without the overall limit the
    // search would wait out 5 s per answer, well over a minute in all.
    std::vector<std::unique_ptr<FakeNetworkPrinter>> printers;
    for (std::uint8_t host : {2, 3, 4}) {
        printers.push_back(std::make_unique<FakeNetworkPrinter>(*sockets, loopback(0, 14, host), 9100, PeerBehaviour::Silent));
        ASSERT_TRUE(printers.back()->listening());
    }
    SearchOptions o = loopbackOptions(L"127.0.14.0/28");
    o.answerLimitMs = discovery::kLongestWaitMs;
    o.probeThreads = 1;
    o.totalLimitMs = 1000;
    discovery::SearchSummary summary;
    const auto found = sorted(test::searchLoopback(*sockets, o, nullptr, &summary));

    EXPECT_TRUE(summary.timeUp);
    // Every port that took the connect is reported, none with an answer it never gave.
    ASSERT_EQ(found.size(), 3u);
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found[i].address, discovery::toHostOrder(loopback(0, 14, static_cast<std::uint8_t>(2 + i))));
        EXPECT_EQ(found[i].state, PrinterState::NoAnswer);
    }
    EXPECT_EQ(summary.found, 3u);
}

TEST(CandidateQueueTest, HoldsNoMoreThanItsCapacityCountingTheConnectsStillInFlight) {
    discovery::CandidateQueue queue(3);
    EXPECT_TRUE(queue.hasRoom(2));
    EXPECT_FALSE(queue.hasRoom(3));  // three connects in flight could fill it
    EXPECT_TRUE(queue.push({1, 9100}));
    EXPECT_TRUE(queue.push({2, 9100}));
    EXPECT_FALSE(queue.hasRoom(1));
    EXPECT_TRUE(queue.push({3, 9100}));
    EXPECT_FALSE(queue.push({4, 9100}));  // full: not kept
    discovery::Candidate c;
    ASSERT_TRUE(queue.pop(c));
    EXPECT_EQ(c.address, 1u);
    EXPECT_TRUE(queue.hasRoom(0));
}

#ifndef _WIN32
// A /22 of listeners on port 9100 that this process holds alone. Fixed
// addresses are shared with every other process on the machine: another
// run of this suite (a second checkout, a CI job beside it) binding the
// same block makes the second run's listeners fail, or, had they bound
// first, its search meets the other's. So the block is chosen among
// 127.64.0.0 to 127.255.255.255 (no other test listens there) from the
// process id, and the next one is tried while any of its addresses is taken.
class HeldSubnet {
public:
    explicit HeldSubnet(Sockets& sockets) : sockets_(sockets) {
        constexpr std::uint32_t kBlocks = (256 - 64) * 64;  // /22 blocks in 127.64.0.0/10 and above
        const std::uint32_t first = static_cast<std::uint32_t>(::getpid()) % kBlocks;
        for (std::uint32_t tried = 0; tried < 16 && listeners_.empty(); ++tried) {
            const std::uint32_t block = (first + tried * 977) % kBlocks;
            base_ = (127u << 24) | ((64u + block / 64) << 16) | ((block % 64) << 10);
            for (std::uint32_t a = base_; a < base_ + 1024; ++a) {
                std::uint16_t port = 9100;
                const SocketHandle s = sockets_.listenOn(discovery::toNetworkOrder(a), port);
                if (s == kInvalidSocket) {
                    closeAll();  // taken by someone else: the whole block is given up
                    break;
                }
                listeners_.push_back(s);  // the system completes each connect; nobody answers
            }
        }
    }
    ~HeldSubnet() { closeAll(); }
    HeldSubnet(const HeldSubnet&) = delete;
    HeldSubnet& operator=(const HeldSubnet&) = delete;

    [[nodiscard]] bool held() const { return listeners_.size() == 1024; }
    [[nodiscard]] discovery::Ipv4Range range() const { return {base_, base_ + 1023}; }

private:
    void closeAll() {
        for (SocketHandle s : listeners_) sockets_.close(s);
        listeners_.clear();
    }

    Sockets& sockets_;
    std::uint32_t base_ = 0;  // host byte order
    std::vector<SocketHandle> listeners_;
};

// A subnet full of printers (1,024 listeners that never answer) is found
// whole, each printer once: the sweep waits for the probes while their queue
// is full instead of dropping or repeating a candidate. Host only: it needs
// more open sockets than a Wine prefix is worth.
//
// It takes about 5 s; the bound is no speed figure (the benchmarks measure
// speed) but a liveness check with room for the slowest machine: the search
// must end before its own overall limit runs out (not timeUp), and return
// within that limit and a wind-down at the latest. Only a hang breaks it: a
// sweep that waits forever for room in the queue, probes that stop taking
// candidates, a wait that ignores the search's end, or a join that never
// returns.
TEST_F(NetworkSearchTest, AFullSubnetOfPrintersIsFoundOnceEachInBoundedTime) {
    ASSERT_EQ(sockets->startup(), 0);
    std::optional<HeldSubnet> subnet(std::in_place, *sockets);
    ASSERT_TRUE(subnet->held()) << "no /22 of 127.64.0.0/10 and above was free to listen on";
    SearchOptions o;
    o.ranges.push_back(subnet->range());
    o.tcpPorts = {9100};
    o.connectLimitMs = 300;
    o.answerLimitMs = 40;
    o.snmpPort = kTestSnmpPort;
    o.probeThreads = 16;
    ASSERT_EQ(o.totalLimitMs, discovery::kLongestSearchMs);
    discovery::SearchSummary summary;
    const auto began = Clock::now();
    const auto found = test::searchLoopback(*sockets, o, nullptr, &summary);
    const auto took = Clock::now() - began;
    subnet.reset();
    sockets->cleanup();
    EXPECT_FALSE(summary.timeUp);
    ASSERT_EQ(found.size(), 1024u);
    std::vector<std::uint32_t> addresses;
    for (const auto& p : found) {
        addresses.push_back(p.address);
        EXPECT_EQ(p.state, PrinterState::NoAnswer);
    }
    std::sort(addresses.begin(), addresses.end());
    EXPECT_EQ(std::unique(addresses.begin(), addresses.end()), addresses.end());
    EXPECT_EQ(addresses.front(), o.ranges[0].first);
    EXPECT_EQ(addresses.back(), o.ranges[0].last);
    EXPECT_LT(took, std::chrono::milliseconds(discovery::kLongestSearchMs) + std::chrono::seconds(10));
}
#endif

TEST_F(NetworkSearchTest, TheTestSearchRefusesAnyRangeOutsideLoopbackAndNoRange) {
    // The guard of these tests: it fails instead of searching.
    SearchOptions none;
    SearchOptions lan;
    lan.ranges.push_back(*discovery::parseRange(L"192.168.1.0/24"));
    for (const SearchOptions* o : {&none, &lan}) {
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            EXPECT_TRUE(test::searchLoopback(*sockets, *o).empty());
        }
        EXPECT_EQ(failures.size(), 1);
    }
}

}  // namespace
}  // namespace pos

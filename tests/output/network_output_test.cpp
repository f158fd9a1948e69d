// Raw output on the network road and the timed connect, over real sockets
// against a listener on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/text.h"
#include "output/host_address.h"
#include "output/loopback_peer.h"
#include "output/raw_output.h"
#include "output/tcp_connection.h"
#include "platform/sim/sim_machine.h"

namespace pos {
namespace {

class NetworkOutputTest : public ::testing::Test {
protected:
    // The port monitor's answer for the port "IP_TEST": address and port.
    PortOutput output(std::wstring address, std::uint32_t port, bool readable = true) {
        return PortOutput{machine.platform().deviceIo, sockets(),
                          [this, address, port, readable](const std::wstring& name, std::wstring& host,
                                                          std::uint32_t& number) {
                              askedFor.push_back(name);
                              if (!readable) return false;
                              host = address;
                              number = port;
                              return true;
                          }};
    }
    static PortEntry networkPort() {
        PortEntry p;
        p.kind = PortKind::Network;
        p.name = L"IP_TEST";
        p.address = L"10.1.2.3";  // stale: the monitor's configuration is what counts
        p.tcpPort = 1;
        return p;
    }
    Sockets& sockets() { return machine.platform().sockets; }

    sim::SimMachine machine;
    std::vector<std::wstring> askedFor;
};

TEST_F(NetworkOutputTest, PrinterReceivesTheWholeBufferFollowedByAHalfClose) {
    test::LoopbackPeer printer(sockets());
    ASSERT_TRUE(printer.listening());
    std::vector<std::uint8_t> bytes(300 * 1024);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    bytes.push_back(0);

    EXPECT_TRUE(SendToPort(output(L"127.0.0.1", printer.port()), networkPort(), bytes));
    EXPECT_EQ(askedFor, std::vector<std::wstring>{L"IP_TEST"});
    const auto got = printer.connections(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].bytes == bytes);
    EXPECT_TRUE(got[0].halfClosed);
}

TEST_F(NetworkOutputTest, AddressesThatDoNotResolveFailWithoutAnyConnectionAndSaySo) {
    test::LoopbackPeer printer(sockets(), /*serve=*/false);
    ASSERT_TRUE(printer.listening());
    const std::vector<std::uint8_t> bytes{'x', 0};
    for (const wchar_t* address : {L"no-such-printer", L"printer.local", L"", L"255.255.255.255"}) {
        SendFailure why;
        EXPECT_FALSE(SendToPort(output(address, printer.port()), networkPort(), bytes, &why)) << wideToUtf8(address);
        // Only a name is "not found"; an empty or unusable address is just no connection.
        const bool name = address[0] != 0 && address[0] != L'2';
        EXPECT_EQ(why.nameNotFound, name) << wideToUtf8(address);
        if (name) EXPECT_EQ(why.host, address);
    }
    // Unreadable port configuration: the address stays empty.
    EXPECT_FALSE(SendToPort(output(L"127.0.0.1", printer.port(), false), networkPort(), bytes));
    EXPECT_FALSE(printer.connectionArrived());
}

TEST_F(NetworkOutputTest, ALookupPastItsLimitIsATimeoutNotAnUnknownName) {
    // A slow name server: the answer comes after the limit. Before, this
    // was told as "host not found".
    machine.deviceIo.hostNames.push_back(sim::SimHostName{L"slow-counter", 0x0100007F, 400});
    const HostAddress slow = resolveHostAddress(sockets(), L"slow-counter", 50);
    EXPECT_FALSE(slow.ipv4);
    EXPECT_TRUE(slow.timedOut);
    EXPECT_FALSE(slow.nameNotFound);
    const HostAddress unknown = resolveHostAddress(sockets(), L"no-such-printer", 2000);
    EXPECT_TRUE(unknown.nameNotFound);
    EXPECT_FALSE(unknown.timedOut);
}

TEST_F(NetworkOutputTest, AGivenUpLookupEndsSafelyAfterItsCallerAndTheSocketsHaveGone) {
    // The lookup thread owns what it uses: the machine, its sockets and the
    // caller's frame are gone long before it answers (ThreadSanitizer and
    // AddressSanitizer builds see a thread that held a reference to them).
    {
        sim::SimMachine gone;
        gone.deviceIo.hostNames.push_back(sim::SimHostName{L"slow-counter", 0x0100007F, 200});
        EXPECT_TRUE(resolveHostAddress(gone.platform().sockets, L"slow-counter", 10).timedOut);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

TEST_F(NetworkOutputTest, AHostNameIsResolvedAndTheBytesGoThere) {
    test::LoopbackPeer printer(sockets());
    const std::vector<std::uint8_t> bytes{'x', 0};
    EXPECT_TRUE(SendToPort(output(L"localhost", printer.port()), networkPort(), bytes));
    const auto got = printer.connections(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].bytes == bytes);
}

TEST_F(NetworkOutputTest, RefusedConnectionFails) {
    const std::uint16_t port = test::refusedLoopbackPort(sockets());
    ASSERT_NE(port, 0);
    EXPECT_FALSE(SendToPort(output(L"127.0.0.1", port), networkPort(), std::vector<std::uint8_t>{'x', 0}));
}

TEST_F(NetworkOutputTest, ConnectWithTimeoutGivesABlockingSocketThatOwnsItsStartUp) {
    test::LoopbackPeer printer(sockets());
    {
        TcpConnection c = ConnectWithTimeout(sockets(), L"127.0.0.1", printer.port(), 1000);
        ASSERT_TRUE(c);
        // Blocking again: a large send goes out whole in one call.
        const std::vector<std::uint8_t> big(2 * 1024 * 1024, 0x55);
        const SocketIoResult sent = sockets().send(c.socket(), big);
        EXPECT_EQ(sent.error, 0);
        EXPECT_EQ(sent.bytes, big.size());
        TcpConnection moved = std::move(c);
        EXPECT_FALSE(c);
        EXPECT_TRUE(moved);
    }
    const auto got = printer.connections(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes.size(), 2u * 1024 * 1024);
}

}  // namespace
}  // namespace pos

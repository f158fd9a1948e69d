// The real device and socket services behind raw output, checked where Wine
// answers like Windows: overlapped writes, the serial configuration calls,
// inet_addr, and the network road over Winsock against 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "output/loopback_peer.h"
#include "output/raw_output.h"
#include "output/tcp_connection.h"
#include "platform/win32/win32_platform.h"

namespace pos {
namespace {

Platform& realPlatform() {
    static win32::Win32Platform platform;
    return platform.platform();
}

TEST(Win32OutputTest, OverlappedWriteHandsTheWholeBufferToTheFile) {
    const auto path = std::filesystem::temp_directory_path() / "pos_output_test.bin";
    { std::ofstream(path, std::ios::binary).put('x'); }
    DeviceIo& io = realPlatform().deviceIo;
    const std::vector<std::uint8_t> bytes{0x1B, 0x40, 'o', 'k', 0x00};
    {
        auto file = io.openForWriting(path.wstring());
        ASSERT_TRUE(file.ok()) << file.error;
        const DeviceWriteResult r = file.value->write(bytes, 1000);
        EXPECT_EQ(r.error, 0u);
        EXPECT_EQ(r.written, bytes.size());
        // A file is no serial port; a zeroed configuration is refused outright.
        EXPECT_NE(file.value->applySerialConfig(SerialConfig{}), 0u);
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(got, bytes);
    in.close();
    std::filesystem::remove(path);

    EXPECT_FALSE(WriteDeviceBytes(io, path.wstring() + L".absent", PortKind::Usb, bytes));
    EXPECT_FALSE(io.openForWriting(L"\\\\.\\COM250").ok());
    EXPECT_FALSE(io.defaultSerialConfig(L"COM250").ok());
}

TEST(Win32OutputTest, InetAddrAcceptsOnlyDottedAddresses) {
    Sockets& sockets = realPlatform().sockets;
    ASSERT_EQ(sockets.startup(), 0);
    EXPECT_EQ(sockets.parseIpv4(L"127.0.0.1"), std::optional<std::uint32_t>(0x0100007Fu));
    for (const wchar_t* text : {L"localhost", L"printer.local", L"", L"255.255.255.255", L"1.2.3.400"})
        EXPECT_FALSE(sockets.parseIpv4(text).has_value());
    sockets.cleanup();
}

TEST(Win32OutputTest, NetworkRoadOverWinsockDeliversTheBufferAndHalfCloses) {
    Platform& p = realPlatform();
    test::LoopbackPeer printer(p.sockets);
    ASSERT_TRUE(printer.listening());
    const PortOutput output{p.deviceIo, p.sockets,
                            [&printer](const std::wstring&, std::wstring& host, std::uint32_t& port) {
                                host = L"127.0.0.1";
                                port = printer.port();
                                return true;
                            }};
    PortEntry port;
    port.kind = PortKind::Network;
    port.name = L"IP_127.0.0.1";
    std::vector<std::uint8_t> bytes(200 * 1024);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 253);
    EXPECT_TRUE(SendToPort(output, port, bytes));
    const auto got = printer.connections(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].bytes == bytes);
    EXPECT_TRUE(got[0].halfClosed);

    // Refused: no connection.
    EXPECT_FALSE(ConnectWithTimeout(p.sockets, L"127.0.0.1", test::refusedLoopbackPort(p.sockets), 1000));
}

// Winsock never reports a refused connect as writable, only in the except
// set: the wait ends as soon as the refusal is back, with its error, not
// when the limit runs out. (The bounds only show that the limit was not
// waited out; speed is measured by the benchmarks.)
TEST(Win32OutputTest, ARefusedConnectFailsAtOnceWithItsError) {
    using Clock = std::chrono::steady_clock;
    Sockets& sockets = realPlatform().sockets;
    const std::uint16_t closed = test::refusedLoopbackPort(sockets);
    ASSERT_NE(closed, 0);
    ASSERT_EQ(sockets.startup(), 0);
    const SocketHandle socket = sockets.openTcp();
    ASSERT_NE(socket, kInvalidSocket);
    ASSERT_EQ(sockets.setBlocking(socket, false), 0);
    const auto loopback = sockets.parseIpv4(L"127.0.0.1");
    ASSERT_TRUE(loopback);
    constexpr std::uint32_t kLimitMs = 10000;
    const auto start = Clock::now();
    const SocketError started = sockets.connect(socket, *loopback, closed);
    const ConnectWait wait = started == wsa::kWouldBlock ? sockets.waitConnected(socket, kLimitMs) : ConnectWait::Failed;
    const SocketError why = started == wsa::kWouldBlock ? sockets.lastError() : started;
    const auto waited = Clock::now() - start;
    sockets.close(socket);
    sockets.cleanup();
    EXPECT_EQ(wait, ConnectWait::Failed);
    EXPECT_EQ(why, wsa::kConnectionRefused);
    EXPECT_LT(waited, std::chrono::milliseconds(kLimitMs / 10));

    // The connection test's own connect, limited to one second, does not
    // wait it out either.
    const auto again = Clock::now();
    ConnectFailure failure = ConnectFailure::None;
    EXPECT_FALSE(ConnectWithTimeout(sockets, L"127.0.0.1", closed, 1000, &failure));
    EXPECT_EQ(failure, ConnectFailure::NoConnection);
    EXPECT_LT(Clock::now() - again, std::chrono::milliseconds(kConnectLimitMs));
}

}  // namespace
}  // namespace pos

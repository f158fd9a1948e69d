// TCP sockets, real on every build: Winsock on Windows, BSD sockets on the host.
// The calls follow Winsock one to one so that the code above decides every
// step (start-up, time-outs, non-blocking connect, the wait, one send,
// half-close). Error numbers are Winsock's on every build (10061 for a
// refused connection, 10060 for a time-out...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/win32_error.h"

namespace pos {

using SocketHandle = std::uintptr_t;                   // SOCKET on Windows, a descriptor on the host
inline constexpr SocketHandle kInvalidSocket = ~SocketHandle{0};  // INVALID_SOCKET
using SocketError = std::int32_t;                      // WSAGetLastError() numbers; 0 = none

namespace wsa {
inline constexpr SocketError kWouldBlock = 10035;
inline constexpr SocketError kNotSocket = 10038;
inline constexpr SocketError kInvalidArgument = 10022;
inline constexpr SocketError kConnectionReset = 10054;
inline constexpr SocketError kNotConnected = 10057;
inline constexpr SocketError kShutdown = 10058;
inline constexpr SocketError kTimedOut = 10060;
inline constexpr SocketError kConnectionRefused = 10061;
}  // namespace wsa

// How a wait for a connection ended.
enum class ConnectWait {
    Connected,  // the socket became writable with no error pending
    TimedOut,   // nothing within the limit
    Failed,     // the wait failed, or the connection attempt ended in an error (refused, unreachable)
};

// A byte count or the socket error that stopped the call.
struct SocketIoResult {
    SocketError error = 0;
    std::size_t bytes = 0;
};

class Sockets {
public:
    virtual ~Sockets() = default;

    // WSAStartup asking for version 2.0 (0x0002); each success is balanced by
    // one cleanup(). The host needs no start-up and always succeeds.
    [[nodiscard]] virtual SocketError startup() noexcept = 0;
    virtual void cleanup() noexcept = 0;
    // WSAGetLastError: the calling thread's last socket error.
    [[nodiscard]] virtual SocketError lastError() noexcept = 0;

    // inet_addr: a dotted IPv4 address (in the ANSI code page) in network
    // byte order. Nothing for text inet_addr refuses (host names included:
    // nothing is resolved) and for its all-ones failure value.
    [[nodiscard]] virtual std::optional<std::uint32_t> parseIpv4(std::wstring_view address) noexcept = 0;

    // socket(AF_INET, SOCK_STREAM, IPPROTO_TCP); kInvalidSocket on failure.
    [[nodiscard]] virtual SocketHandle openTcp() noexcept = 0;
    // closesocket.
    virtual void close(SocketHandle socket) noexcept = 0;
    // setsockopt SO_SNDTIMEO / SO_RCVTIMEO, as milliseconds.
    [[nodiscard]] virtual SocketError setSendTimeout(SocketHandle socket, std::uint32_t milliseconds) noexcept = 0;
    [[nodiscard]] virtual SocketError setReceiveTimeout(SocketHandle socket, std::uint32_t milliseconds) noexcept = 0;
    // ioctlsocket FIONBIO: false = non-blocking, true = blocking.
    [[nodiscard]] virtual SocketError setBlocking(SocketHandle socket, bool blocking) noexcept = 0;
    // connect to ipv4 (network byte order) and port; 0 when connected at once,
    // otherwise the error (wsa::kWouldBlock while a non-blocking connect runs).
    [[nodiscard]] virtual SocketError connect(SocketHandle socket, std::uint32_t ipv4, std::uint16_t port) noexcept = 0;
    // select on a write set holding only this socket, for at most limitMs.
    // Writability with an error pending (the host's way of reporting a
    // refused connection) counts as Failed, so a refusal fails on every build.
    [[nodiscard]] virtual ConnectWait waitConnected(SocketHandle socket, std::uint32_t limitMs) noexcept = 0;
    // send, once, flags 0 (a broken connection never raises a signal).
    [[nodiscard]] virtual SocketIoResult send(SocketHandle socket, std::span<const std::uint8_t> bytes) noexcept = 0;
    // shutdown SD_SEND: the half-close in the send direction.
    [[nodiscard]] virtual SocketError shutdownSend(SocketHandle socket) noexcept = 0;
    // select on a read set holding only this socket for at most limitMs,
    // then recv into the buffer: a printer's answer. wsa::kTimedOut when
    // nothing arrived in time; 0 bytes with no error when the peer closed.
    [[nodiscard]] virtual SocketIoResult receiveWithin(SocketHandle socket, std::span<std::uint8_t> buffer,
                                                       std::uint32_t limitMs) noexcept = 0;

    // The listening side, used by tests and benchmarks against 127.0.0.1 only.
    // A listener on 127.0.0.1 on a port the system picks (written to port).
    [[nodiscard]] virtual SocketHandle listenLoopback(std::uint16_t& port) noexcept = 0;
    // accept, waiting at most limitMs for a connection; kInvalidSocket when
    // none came.
    [[nodiscard]] virtual SocketHandle accept(SocketHandle listener, std::uint32_t limitMs) noexcept = 0;
    // recv into the buffer; 0 bytes with no error means the peer half-closed.
    [[nodiscard]] virtual SocketIoResult receive(SocketHandle socket, std::span<std::uint8_t> buffer) noexcept = 0;
};

// The operating system's own sockets (Winsock on Windows, BSD on the host).
std::unique_ptr<Sockets> makeSystemSockets();

}  // namespace pos

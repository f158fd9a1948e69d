// TCP sockets, real on every build: Winsock on Windows, BSD sockets on the host.
// The calls follow Winsock one to one so that the code above decides every
// step (start-up, time-outs, non-blocking connect, the wait, one send,
// half-close). Error numbers are Winsock's on every build (10061 for a
// refused connection, 10060 for a time-out...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/win32_error.h"

namespace pos {

using SocketHandle = std::uintptr_t;                   // SOCKET on Windows, a descriptor on the host
inline constexpr SocketHandle kInvalidSocket = ~SocketHandle{0};  // INVALID_SOCKET
// SocketError and the wsa:: numbers (0 = none) are in platform/win32_error.h.

// True for 127.0.0.0/8 (network byte order): the only addresses the listening
// calls below take.
[[nodiscard]] inline bool isLoopbackIpv4(std::uint32_t ipv4) noexcept {
    unsigned char first = 0;
    std::memcpy(&first, &ipv4, 1);  // the first octet comes first in memory
    return first == 127;
}

// The sender of a datagram.
struct UdpPeer {
    std::uint32_t ipv4 = 0;  // network byte order
    std::uint16_t port = 0;
};

// What kind of link an adapter is (GetAdaptersAddresses' IfType).
enum class AdapterKind : std::uint8_t {
    Ethernet,         // IF_TYPE_ETHERNET_CSMACD (6)
    WiFi,             // IF_TYPE_IEEE80211 (71)
    Loopback,         // IF_TYPE_SOFTWARE_LOOPBACK (24)
    Tunnel,           // IF_TYPE_TUNNEL (131): VPNs, 6to4, Teredo
    Ppp,              // IF_TYPE_PPP (23): dial-up, PPPoE and many VPNs
    MobileBroadband,  // IF_TYPE_WWANPP (243), IF_TYPE_WWANPP2 (244)
    Other,
};

// One IPv4 address of one of the machine's network adapters.
struct Ipv4Adapter {
    std::uint32_t address = 0;    // network byte order
    std::uint8_t prefixLength = 0;
    bool up = false;              // the adapter is connected and may carry traffic
    AdapterKind kind = AdapterKind::Ethernet;
};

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
    // select on a write set and an except set holding only this socket, for
    // at most limitMs. A refused connection fails at once on every build:
    // Windows reports it in the except set, the host as writability with an
    // error pending; either way the socket's pending error (SO_ERROR)
    // becomes the thread's last socket error.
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

    // Many non-blocking connects at once: one select on a write set of at
    // most 64 sockets, for at most limitMs. results[i] tells how the
    // connect of sockets[i] stands (TimedOut while it still runs).
    virtual void waitConnects(std::span<const SocketHandle> sockets, std::span<ConnectWait> results,
                              std::uint32_t limitMs) noexcept = 0;

    // socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP); kInvalidSocket on failure.
    [[nodiscard]] virtual SocketHandle openUdp() noexcept = 0;
    // sendto ipv4 (network byte order) and port: one datagram.
    [[nodiscard]] virtual SocketIoResult sendTo(SocketHandle socket, std::uint32_t ipv4, std::uint16_t port,
                                                std::span<const std::uint8_t> bytes) noexcept = 0;
    // select on a read set for at most limitMs, then recvfrom: one datagram
    // (cut to the buffer) and its sender's address. wsa::kTimedOut when
    // none came in time.
    [[nodiscard]] virtual SocketIoResult receiveFromWithin(SocketHandle socket, std::span<std::uint8_t> buffer,
                                                           std::uint32_t limitMs, UdpPeer& from) noexcept = 0;

    // getaddrinfo for IPv4 only: the first address of a host name, waiting
    // as long as the system's resolver does (callers that need a limit run
    // it on a thread of their own). wsa::kHostNotFound when the name has
    // no IPv4 address.
    [[nodiscard]] virtual SocketError resolveIpv4(std::wstring_view name, std::uint32_t& ipv4) noexcept = 0;
    // The same lookup as a function that owns everything it uses (its own
    // socket library start-up and clean-up, no reference to this object):
    // a thread that a caller's limit gave up on runs it to its end safely
    // after the caller, and this object, have gone.
    using Ipv4Lookup = std::function<SocketError(const std::wstring& name, std::uint32_t& ipv4)>;
    [[nodiscard]] virtual Ipv4Lookup ownedIpv4Lookup() = 0;

    // GetAdaptersAddresses: the IPv4 addresses of the machine's adapters.
    [[nodiscard]] virtual SocketError listIpv4Adapters(std::vector<Ipv4Adapter>& out) noexcept = 0;

    // The listening side of tests on a chosen loopback address: a TCP
    // listener, or a bound UDP socket. port 0 lets the system pick (written
    // back). Any address outside 127.0.0.0/8 is refused (wsa::kAccessDenied).
    [[nodiscard]] virtual SocketHandle listenOn(std::uint32_t ipv4, std::uint16_t& port) noexcept = 0;
    [[nodiscard]] virtual SocketHandle bindUdp(std::uint32_t ipv4, std::uint16_t& port) noexcept = 0;
};

// The operating system's own sockets (Winsock on Windows, BSD on the host).
std::unique_ptr<Sockets> makeSystemSockets();

}  // namespace pos

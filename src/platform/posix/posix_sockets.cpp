// BSD sockets behind the platform's socket interface (host builds). Errors
// are reported with Winsock's numbers so that diagnostics read the same on
// every build.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "platform/sockets.h"

namespace pos {
namespace {

thread_local SocketError t_lastError = 0;

SocketError wsaNumber(int e) noexcept {
    switch (e) {
    case 0: return 0;
    case EINTR: return 10004;
    case EBADF: return wsa::kNotSocket;
    case EACCES: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return wsa::kInvalidArgument;
    case EMFILE: case ENFILE: return 10024;
    case EAGAIN: return wsa::kWouldBlock;
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: return wsa::kNotSocket;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ECONNABORTED: return 10053;
    case ECONNRESET: return wsa::kConnectionReset;
    case ENOBUFS: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return wsa::kNotConnected;
    case EPIPE: case ESHUTDOWN: return wsa::kShutdown;
    case ETIMEDOUT: return wsa::kTimedOut;
    case ECONNREFUSED: return wsa::kConnectionRefused;
    case EHOSTUNREACH: return 10065;
    default: return 10000 + e;
    }
}

SocketError fail(int e) noexcept {
    t_lastError = wsaNumber(e);
    return t_lastError;
}

int fd(SocketHandle s) noexcept {
    return s > static_cast<SocketHandle>(INT_MAX) ? -1 : static_cast<int>(s);
}

// poll for one event, resuming after signals until the limit has passed.
int pollFor(int descriptor, short events, std::uint32_t limitMs, short& revents) noexcept {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        pollfd p{descriptor, events, 0};
        const int n = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (n < 0 && errno == EINTR) continue;
        revents = p.revents;
        return n;
    }
}

// 0 once the socket has something to read; the error, or a time-out, when
// nothing came within the limit.
SocketError waitReadable(SocketHandle socket, std::uint32_t limitMs) noexcept {
    short revents = 0;
    const int n = pollFor(fd(socket), POLLIN, limitMs, revents);
    if (n < 0) return fail(errno);
    if (n == 0) return fail(ETIMEDOUT);
    return 0;
}

// A new IPv4 socket of the kind asked for, closed on exec.
SocketHandle openSocket(int type, int protocol) noexcept {
    const int s = ::socket(AF_INET, type | SOCK_CLOEXEC, protocol);
    if (s < 0) {
        fail(errno);
        return kInvalidSocket;
    }
    return static_cast<SocketHandle>(s);
}

// getaddrinfo for IPv4 only: the first address of the name.
SocketError resolveName(std::wstring_view name, std::uint32_t& ipv4) noexcept {
    std::string narrow;
    for (wchar_t c : name) {
        if (c == 0 || static_cast<std::uint32_t>(c) > 0x7F) return t_lastError = wsa::kHostNotFound;
        narrow.push_back(static_cast<char>(c));
    }
    if (narrow.empty() || narrow.size() > 255) return wsa::kHostNotFound;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int e = ::getaddrinfo(narrow.c_str(), nullptr, &hints, &found);
    if (e != 0 || !found) {
        if (found) ::freeaddrinfo(found);
        t_lastError = wsa::kHostNotFound;
        return wsa::kHostNotFound;
    }
    ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return 0;
}

class PosixSockets final : public Sockets {
public:
    SocketError startup() noexcept override { return 0; }
    void cleanup() noexcept override {}
    SocketError lastError() noexcept override { return t_lastError; }

    std::optional<std::uint32_t> parseIpv4(std::wstring_view address) noexcept override {
        std::string narrow;
        narrow.reserve(address.size());
        for (wchar_t c : address) {
            // Nothing outside ASCII can belong to a dotted address; a NUL
            // would cut the text short.
            if (c == 0 || static_cast<std::uint32_t>(c) > 0x7F) return std::nullopt;
            narrow.push_back(static_cast<char>(c));
        }
        const in_addr_t a = ::inet_addr(narrow.c_str());
        if (a == INADDR_NONE) return std::nullopt;
        return static_cast<std::uint32_t>(a);
    }

    SocketHandle openTcp() noexcept override { return openSocket(SOCK_STREAM, IPPROTO_TCP); }

    void close(SocketHandle socket) noexcept override {
        if (fd(socket) >= 0) ::close(fd(socket));
    }

    SocketError setSendTimeout(SocketHandle socket, std::uint32_t ms) noexcept override {
        return setTimeout(socket, SO_SNDTIMEO, ms);
    }
    SocketError setReceiveTimeout(SocketHandle socket, std::uint32_t ms) noexcept override {
        return setTimeout(socket, SO_RCVTIMEO, ms);
    }

    SocketError setBlocking(SocketHandle socket, bool blocking) noexcept override {
        int nonBlocking = blocking ? 0 : 1;
        if (::ioctl(fd(socket), FIONBIO, &nonBlocking) != 0) return fail(errno);
        return 0;
    }

    SocketError connect(SocketHandle socket, std::uint32_t ipv4, std::uint16_t port) noexcept override {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = ipv4;
        if (::connect(fd(socket), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return 0;
        // A non-blocking connect in progress reads as Winsock's "would block".
        return fail(errno == EINPROGRESS ? EAGAIN : errno);
    }

    ConnectWait waitConnected(SocketHandle socket, std::uint32_t limitMs) noexcept override {
        short revents = 0;
        const int n = pollFor(fd(socket), POLLOUT, limitMs, revents);
        if (n < 0) {
            fail(errno);
            return ConnectWait::Failed;
        }
        if (n == 0) return ConnectWait::TimedOut;
        // A refused or unreachable connection makes the socket writable with
        // the reason pending; read it so that it counts as a failure.
        int pending = 0;
        socklen_t size = sizeof pending;
        if (::getsockopt(fd(socket), SOL_SOCKET, SO_ERROR, &pending, &size) != 0) {
            fail(errno);
            return ConnectWait::Failed;
        }
        if (pending != 0) {
            fail(pending);
            return ConnectWait::Failed;
        }
        return ConnectWait::Connected;
    }

    SocketIoResult send(SocketHandle socket, std::span<const std::uint8_t> bytes) noexcept override {
        const ssize_t n = ::send(fd(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) return SocketIoResult{fail(errno), 0};
        return SocketIoResult{0, static_cast<std::size_t>(n)};
    }

    SocketError shutdownSend(SocketHandle socket) noexcept override {
        if (::shutdown(fd(socket), SHUT_WR) != 0) return fail(errno);
        return 0;
    }

    SocketIoResult receiveWithin(SocketHandle socket, std::span<std::uint8_t> buffer,
                                 std::uint32_t limitMs) noexcept override {
        if (const SocketError e = waitReadable(socket, limitMs)) return SocketIoResult{e, 0};
        return receive(socket, buffer);
    }

    SocketHandle listenLoopback(std::uint16_t& port) noexcept override {
        const SocketHandle s = openTcp();
        if (s == kInvalidSocket) return s;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = 0;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(fd(s), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(fd(s), 16) != 0 ||
            ::getsockname(fd(s), reinterpret_cast<sockaddr*>(&a), &size) != 0) {
            fail(errno);
            close(s);
            return kInvalidSocket;
        }
        port = ntohs(a.sin_port);
        return s;
    }

    SocketHandle accept(SocketHandle listener, std::uint32_t limitMs) noexcept override {
        short revents = 0;
        const int n = pollFor(fd(listener), POLLIN, limitMs, revents);
        if (n <= 0) {
            if (n < 0) fail(errno);
            return kInvalidSocket;
        }
        const int s = ::accept4(fd(listener), nullptr, nullptr, SOCK_CLOEXEC);
        if (s < 0) {
            fail(errno);
            return kInvalidSocket;
        }
        return static_cast<SocketHandle>(s);
    }

    SocketIoResult receive(SocketHandle socket, std::span<std::uint8_t> buffer) noexcept override {
        for (;;) {
            const ssize_t n = ::recv(fd(socket), buffer.data(), buffer.size(), 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return SocketIoResult{fail(errno), 0};
            return SocketIoResult{0, static_cast<std::size_t>(n)};
        }
    }

    void waitConnects(std::span<const SocketHandle> sockets, std::span<ConnectWait> results,
                      std::uint32_t limitMs) noexcept override {
        pollfd p[64];
        const std::size_t n = sockets.size() < 64 ? sockets.size() : 64;
        for (std::size_t i = 0; i < results.size(); ++i) results[i] = i < n ? ConnectWait::TimedOut : ConnectWait::Failed;
        for (std::size_t i = 0; i < n; ++i) p[i] = pollfd{fd(sockets[i]), POLLOUT, 0};
        int ready = 0;
        for (;;) {
            ready = ::poll(p, n, static_cast<int>(limitMs > INT_MAX ? INT_MAX : limitMs));
            if (ready < 0 && errno == EINTR) continue;
            break;
        }
        if (ready < 0) {
            fail(errno);
            for (std::size_t i = 0; i < n; ++i) results[i] = ConnectWait::Failed;
            return;
        }
        for (std::size_t i = 0; i < n && i < results.size(); ++i) {
            if (p[i].revents == 0) continue;
            int pending = 0;
            socklen_t size = sizeof pending;
            const bool ok = ::getsockopt(p[i].fd, SOL_SOCKET, SO_ERROR, &pending, &size) == 0 && pending == 0;
            results[i] = ok ? ConnectWait::Connected : ConnectWait::Failed;
        }
    }

    SocketHandle openUdp() noexcept override { return openSocket(SOCK_DGRAM, IPPROTO_UDP); }

    SocketIoResult sendTo(SocketHandle socket, std::uint32_t ipv4, std::uint16_t port,
                          std::span<const std::uint8_t> bytes) noexcept override {
        const sockaddr_in a = addressOf(ipv4, port);
        const ssize_t n = ::sendto(fd(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL,
                                   reinterpret_cast<const sockaddr*>(&a), sizeof a);
        if (n < 0) return SocketIoResult{fail(errno), 0};
        return SocketIoResult{0, static_cast<std::size_t>(n)};
    }

    SocketIoResult receiveFromWithin(SocketHandle socket, std::span<std::uint8_t> buffer, std::uint32_t limitMs,
                                     UdpPeer& sender) noexcept override {
        if (const SocketError e = waitReadable(socket, limitMs)) return SocketIoResult{e, 0};
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t got = ::recvfrom(fd(socket), buffer.data(), buffer.size(), MSG_TRUNC,
                                       reinterpret_cast<sockaddr*>(&from), &size);
        if (got < 0) return SocketIoResult{fail(errno), 0};
        sender.ipv4 = from.sin_addr.s_addr;
        sender.port = ntohs(from.sin_port);
        const std::size_t kept = static_cast<std::size_t>(got) < buffer.size() ? static_cast<std::size_t>(got)
                                                                              : buffer.size();
        return SocketIoResult{0, kept};
    }

    SocketError resolveIpv4(std::wstring_view name, std::uint32_t& ipv4) noexcept override {
        return resolveName(name, ipv4);
    }

    Ipv4Lookup ownedIpv4Lookup() override {
        return [](const std::wstring& name, std::uint32_t& ipv4) { return resolveName(name, ipv4); };
    }

    SocketError listIpv4Adapters(std::vector<Ipv4Adapter>& out) noexcept override {
        ifaddrs* list = nullptr;
        if (::getifaddrs(&list) != 0) return fail(errno);
        try {
            for (const ifaddrs* i = list; i; i = i->ifa_next) {
                if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_netmask) continue;
                Ipv4Adapter a;
                a.address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
                const std::uint32_t mask = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr);
                a.prefixLength = static_cast<std::uint8_t>(__builtin_popcount(mask));
                a.up = (i->ifa_flags & IFF_UP) != 0 && (i->ifa_flags & IFF_RUNNING) != 0;
                // Point-to-point links are tunnels and dial-up; the rest is
                // taken for Ethernet (the host has no cheaper way to tell Wi-Fi).
                a.kind = (i->ifa_flags & IFF_LOOPBACK) != 0        ? AdapterKind::Loopback
                         : (i->ifa_flags & IFF_POINTOPOINT) != 0 ? AdapterKind::Tunnel
                                                                 : AdapterKind::Ethernet;
                out.push_back(a);
            }
        } catch (...) {
            ::freeifaddrs(list);
            return 10055;  // no buffer space
        }
        ::freeifaddrs(list);
        return 0;
    }

    SocketHandle listenOn(std::uint32_t ipv4, std::uint16_t& port) noexcept override {
        return bound(openTcp(), ipv4, port, true);
    }

    SocketHandle bindUdp(std::uint32_t ipv4, std::uint16_t& port) noexcept override {
        return bound(openUdp(), ipv4, port, false);
    }

private:
    static sockaddr_in addressOf(std::uint32_t ipv4, std::uint16_t port) noexcept {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = ipv4;
        return a;
    }

    // Binds a new socket to a loopback address (and listens on a TCP one);
    // closes it on any failure.
    SocketHandle bound(SocketHandle s, std::uint32_t ipv4, std::uint16_t& port, bool listening) noexcept {
        if (s == kInvalidSocket) return s;
        if (!isLoopbackIpv4(ipv4)) {
            close(s);
            t_lastError = wsa::kAccessDenied;
            return kInvalidSocket;
        }
        // A test's fixed port must be free again at once after the last one.
        int reuse = 1;
        (void)::setsockopt(fd(s), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        sockaddr_in a = addressOf(ipv4, port);
        socklen_t size = sizeof a;
        if (::bind(fd(s), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
            (listening && ::listen(fd(s), 64) != 0) ||
            ::getsockname(fd(s), reinterpret_cast<sockaddr*>(&a), &size) != 0) {
            fail(errno);
            close(s);
            return kInvalidSocket;
        }
        port = ntohs(a.sin_port);
        return s;
    }

    SocketError setTimeout(SocketHandle socket, int option, std::uint32_t ms) noexcept {
        timeval tv{};
        tv.tv_sec = static_cast<time_t>(ms / 1000);
        tv.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
        if (::setsockopt(fd(socket), SOL_SOCKET, option, &tv, sizeof tv) != 0) return fail(errno);
        return 0;
    }
};

}  // namespace

std::unique_ptr<Sockets> makeSystemSockets() { return std::make_unique<PosixSockets>(); }

}  // namespace pos

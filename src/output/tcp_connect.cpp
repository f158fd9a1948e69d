#include "output/tcp_connection.h"

#include "output/host_address.h"

namespace pos {

TcpConnection ConnectWithTimeout(Sockets& sockets, std::wstring_view address, std::uint16_t port,
                                 std::uint32_t timeoutMs, ConnectFailure* why) noexcept {
    ConnectFailure unused = ConnectFailure::None;
    ConnectFailure& failure = why ? *why : unused;
    failure = ConnectFailure::NoConnection;
    if (sockets.startup() != 0) return {};
    const SocketHandle s = sockets.openTcp();
    if (s == kInvalidSocket) {
        sockets.cleanup();
        return {};
    }
    // From here the connection owns the socket and the start-up: every
    // early return closes and cleans up.
    TcpConnection connection(sockets, s);

    // The time-outs only bound later sends and receives; a platform that
    // can't set them still connects.
    (void)sockets.setSendTimeout(s, timeoutMs);
    (void)sockets.setReceiveTimeout(s, timeoutMs);
    if (sockets.setBlocking(s, false) != 0) return {};

    const HostAddress host = resolveHostAddress(sockets, address);
    if (!host.ipv4) {
        if (host.nameNotFound) failure = ConnectFailure::NameNotFound;
        if (host.timedOut) failure = ConnectFailure::NameTimedOut;
        return {};
    }
    const auto ipv4 = host.ipv4;

    // A non-blocking connect is judged by the wait alone.
    (void)sockets.connect(s, *ipv4, port);
    if (sockets.waitConnected(s, kConnectLimitMs) != ConnectWait::Connected) return {};
    if (sockets.setBlocking(s, true) != 0) return {};
    failure = ConnectFailure::None;
    return connection;
}

}  // namespace pos

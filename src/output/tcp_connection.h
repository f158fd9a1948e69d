// The timed TCP connect shared by raw output and the network connection
// test, and the connection it gives: a connected, blocking socket that also
// holds one start-up of the socket library. Closing it closes the socket and
// balances that start-up.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/sockets.h"

namespace pos {

class TcpConnection {
public:
    TcpConnection() noexcept = default;
    TcpConnection(Sockets& sockets, SocketHandle socket) noexcept : sockets_(&sockets), socket_(socket) {}
    ~TcpConnection() { close(); }
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;
    TcpConnection(TcpConnection&& other) noexcept
        : sockets_(std::exchange(other.sockets_, nullptr)), socket_(std::exchange(other.socket_, kInvalidSocket)) {}
    TcpConnection& operator=(TcpConnection&& other) noexcept {
        if (this != &other) {
            close();
            sockets_ = std::exchange(other.sockets_, nullptr);
            socket_ = std::exchange(other.socket_, kInvalidSocket);
        }
        return *this;
    }

    explicit operator bool() const noexcept { return socket_ != kInvalidSocket; }
    [[nodiscard]] SocketHandle socket() const noexcept { return socket_; }

    // closesocket, then WSACleanup for the start-up this connection holds.
    void close() noexcept {
        if (socket_ == kInvalidSocket) return;
        sockets_->close(std::exchange(socket_, kInvalidSocket));
        sockets_->cleanup();
    }

private:
    Sockets* sockets_ = nullptr;
    SocketHandle socket_ = kInvalidSocket;
};

// The connect phase is always limited to this.
inline constexpr std::uint32_t kConnectLimitMs = 1000;

// Why no connection was made.
enum class ConnectFailure {
    None,
    NameNotFound,  // a host name that did not resolve
    NameTimedOut,  // a host name whose lookup did not end in time
    NoConnection,  // no socket, or nobody answered at the address
};

// Starts the socket library, connects to a dotted IPv4 address or a host
// name (resolved, IPv4, within kResolveLimitMs) within one second, and gives
// back the connection made blocking again, with send and receive time-outs
// of `timeoutMs`. An empty connection on any failure, with nothing left open
// or started; `why` (when given) then says which.
[[nodiscard]] TcpConnection ConnectWithTimeout(Sockets& sockets, std::wstring_view address, std::uint16_t port,
                                               std::uint32_t timeoutMs, ConnectFailure* why = nullptr) noexcept;

}  // namespace pos

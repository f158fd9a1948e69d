// Winsock behind the platform's socket interface (Windows builds).
#include "platform/win32/windows_api.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <climits>
#include <string>

#include "platform/sockets.h"

namespace pos {
namespace {

SOCKET native(SocketHandle s) noexcept { return static_cast<SOCKET>(s); }

SocketError lastWsaError() noexcept { return static_cast<SocketError>(::WSAGetLastError()); }

timeval timevalOf(std::uint32_t ms) noexcept {
    timeval tv{};
    tv.tv_sec = static_cast<long>(ms / 1000);
    tv.tv_usec = static_cast<long>((ms % 1000) * 1000);
    return tv;
}

class Win32Sockets final : public Sockets {
public:
    SocketError startup() noexcept override {
        WSADATA data{};
        return static_cast<SocketError>(::WSAStartup(0x0002, &data));
    }
    void cleanup() noexcept override { ::WSACleanup(); }
    SocketError lastError() noexcept override { return lastWsaError(); }

    std::optional<std::uint32_t> parseIpv4(std::wstring_view address) noexcept override {
        if (address.find(L'\0') != std::wstring_view::npos || address.size() > 256) return std::nullopt;
        char narrow[1024] = {};
        if (!address.empty()) {
            const int n = ::WideCharToMultiByte(CP_ACP, 0, address.data(), static_cast<int>(address.size()),
                                                narrow, static_cast<int>(sizeof narrow) - 1, nullptr, nullptr);
            if (n <= 0) return std::nullopt;
            narrow[n] = '\0';
        }
        const unsigned long a = ::inet_addr(narrow);
        if (a == INADDR_NONE) return std::nullopt;
        return static_cast<std::uint32_t>(a);
    }

    SocketHandle openTcp() noexcept override {
        const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        return s == INVALID_SOCKET ? kInvalidSocket : static_cast<SocketHandle>(s);
    }

    void close(SocketHandle socket) noexcept override {
        if (socket != kInvalidSocket) ::closesocket(native(socket));
    }

    SocketError setSendTimeout(SocketHandle socket, std::uint32_t ms) noexcept override {
        return setTimeout(socket, SO_SNDTIMEO, ms);
    }
    SocketError setReceiveTimeout(SocketHandle socket, std::uint32_t ms) noexcept override {
        return setTimeout(socket, SO_RCVTIMEO, ms);
    }

    SocketError setBlocking(SocketHandle socket, bool blocking) noexcept override {
        u_long nonBlocking = blocking ? 0 : 1;
        return ::ioctlsocket(native(socket), FIONBIO, &nonBlocking) == 0 ? 0 : lastWsaError();
    }

    SocketError connect(SocketHandle socket, std::uint32_t ipv4, std::uint16_t port) noexcept override {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = ::htons(port);
        a.sin_addr.s_addr = ipv4;
        if (::connect(native(socket), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return 0;
        return lastWsaError();
    }

    ConnectWait waitConnected(SocketHandle socket, std::uint32_t limitMs) noexcept override {
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(native(socket), &writable);
        timeval tv = timevalOf(limitMs);
        const int n = ::select(0, nullptr, &writable, nullptr, &tv);
        if (n < 0) return ConnectWait::Failed;
        if (n == 0) return ConnectWait::TimedOut;
        int pending = 0;
        int size = sizeof pending;
        if (::getsockopt(native(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending), &size) != 0)
            return ConnectWait::Failed;
        if (pending != 0) {
            ::WSASetLastError(pending);
            return ConnectWait::Failed;
        }
        return ConnectWait::Connected;
    }

    SocketIoResult send(SocketHandle socket, std::span<const std::uint8_t> bytes) noexcept override {
        if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return SocketIoResult{wsa::kInvalidArgument, 0};
        const int n = ::send(native(socket), reinterpret_cast<const char*>(bytes.data()),
                             static_cast<int>(bytes.size()), 0);
        if (n == SOCKET_ERROR) return SocketIoResult{lastWsaError(), 0};
        return SocketIoResult{0, static_cast<std::size_t>(n)};
    }

    SocketError shutdownSend(SocketHandle socket) noexcept override {
        return ::shutdown(native(socket), SD_SEND) == 0 ? 0 : lastWsaError();
    }

    SocketIoResult receiveWithin(SocketHandle socket, std::span<std::uint8_t> buffer,
                                 std::uint32_t limitMs) noexcept override {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(native(socket), &readable);
        timeval tv = timevalOf(limitMs);
        const int n = ::select(0, &readable, nullptr, nullptr, &tv);
        if (n == SOCKET_ERROR) return SocketIoResult{lastWsaError(), 0};
        if (n == 0) {
            ::WSASetLastError(WSAETIMEDOUT);
            return SocketIoResult{wsa::kTimedOut, 0};
        }
        return receive(socket, buffer);
    }

    SocketHandle listenLoopback(std::uint16_t& port) noexcept override {
        const SocketHandle s = openTcp();
        if (s == kInvalidSocket) return s;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = 0;
        a.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
        int size = sizeof a;
        if (::bind(native(s), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(native(s), 16) != 0 ||
            ::getsockname(native(s), reinterpret_cast<sockaddr*>(&a), &size) != 0) {
            const SocketError e = lastWsaError();
            close(s);
            ::WSASetLastError(e);
            return kInvalidSocket;
        }
        port = ::ntohs(a.sin_port);
        return s;
    }

    SocketHandle accept(SocketHandle listener, std::uint32_t limitMs) noexcept override {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(native(listener), &readable);
        timeval tv = timevalOf(limitMs);
        if (::select(0, &readable, nullptr, nullptr, &tv) <= 0) return kInvalidSocket;
        const SOCKET s = ::accept(native(listener), nullptr, nullptr);
        return s == INVALID_SOCKET ? kInvalidSocket : static_cast<SocketHandle>(s);
    }

    SocketIoResult receive(SocketHandle socket, std::span<std::uint8_t> buffer) noexcept override {
        const int want = buffer.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(buffer.size());
        const int n = ::recv(native(socket), reinterpret_cast<char*>(buffer.data()), want, 0);
        if (n == SOCKET_ERROR) return SocketIoResult{lastWsaError(), 0};
        return SocketIoResult{0, static_cast<std::size_t>(n)};
    }

private:
    SocketError setTimeout(SocketHandle socket, int option, std::uint32_t ms) noexcept {
        const DWORD value = ms;
        if (::setsockopt(native(socket), SOL_SOCKET, option, reinterpret_cast<const char*>(&value), sizeof value) != 0)
            return lastWsaError();
        return 0;
    }
};

}  // namespace

std::unique_ptr<Sockets> makeSystemSockets() { return std::make_unique<Win32Sockets>(); }

}  // namespace pos

// Winsock behind the platform's socket interface (Windows builds).
#include "platform/win32/windows_api.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <climits>
#include <string>

#include "platform/sockets.h"
#include "platform/win32/system_library.h"
#include <vector>

namespace pos {
namespace {

// Reinterprets the platform's socket value as a Winsock SOCKET; no check is made here, so callers
// pass only values that came from openTcp, openUdp or accept.
SOCKET native(SocketHandle s) noexcept { return static_cast<SOCKET>(s); }

// The thread's last Winsock error, in the platform's error type.
SocketError lastWsaError() noexcept { return static_cast<SocketError>(::WSAGetLastError()); }

// Splits milliseconds into the seconds and microseconds that select takes: 2500 ms gives tv_sec 2
// and tv_usec 500000, and 0 ms gives a zero timeval, so select polls and returns at once.
timeval timevalOf(std::uint32_t ms) noexcept {
    timeval tv{};
    tv.tv_sec = static_cast<long>(ms / 1000);
    tv.tv_usec = static_cast<long>((ms % 1000) * 1000);
    return tv;
}

// The kind of link behind an adapter's IfType. The mobile broadband types
// are missing from older SDK headers.
AdapterKind adapterKindOf(IFTYPE type) noexcept {
    constexpr IFTYPE kWwanPp = 243;
    constexpr IFTYPE kWwanPp2 = 244;
    switch (type) {
        case IF_TYPE_ETHERNET_CSMACD: return AdapterKind::Ethernet;
        case IF_TYPE_IEEE80211: return AdapterKind::WiFi;
        case IF_TYPE_SOFTWARE_LOOPBACK: return AdapterKind::Loopback;
        case IF_TYPE_TUNNEL: return AdapterKind::Tunnel;
        case IF_TYPE_PPP: return AdapterKind::Ppp;
        case kWwanPp:
        case kWwanPp2: return AdapterKind::MobileBroadband;
        default: return AdapterKind::Other;
    }
}

// getaddrinfo for IPv4 only: the first address of the name. The socket
// library must be started.
SocketError resolveName(std::wstring_view name, std::uint32_t& ipv4) noexcept {
    // An empty name, one longer than 255 characters or one with an embedded null (which would cut
    // the C string short) is refused before any lookup, with the same host-not-found code a failed
    // lookup gives.
    if (name.empty() || name.size() > 255 || name.find(L'\0') != std::wstring_view::npos) return wsa::kHostNotFound;
    const std::wstring text(name);
    ADDRINFOW hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    ADDRINFOW* found = nullptr;
    // The hints allow only AF_INET, so every address in the result is a sockaddr_in and the cast
    // below holds.
    const int e = ::GetAddrInfoW(text.c_str(), nullptr, &hints, &found);
    if (e != 0 || !found) {
        if (found) ::FreeAddrInfoW(found);
        // An empty result list is reported as host not found even when GetAddrInfoW returned 0;
        // WSANO_DATA is folded into the same code, and any other error code is passed through
        // unchanged.
        return e == WSANO_DATA || e == 0 ? wsa::kHostNotFound : static_cast<SocketError>(e);
    }
    // Only the first address is kept, still in network byte order, which is the form connect and
    // sendTo put straight into sin_addr.
    ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::FreeAddrInfoW(found);
    return 0;
}

// The Winsock implementation returned by makeSystemSockets. Most calls need startup to have
// succeeded first and cleanup once the caller is done; ownedIpv4Lookup is the exception and starts
// Winsock itself.
class Win32Sockets final : public Sockets {
public:
    SocketError startup() noexcept override {
        WSADATA data{};
        // Asks for Winsock 2.0, since the low byte of the version word is the major number. The
        // return value is the error itself, not a value read back through WSAGetLastError.
        return static_cast<SocketError>(::WSAStartup(0x0002, &data));
    }
    void cleanup() noexcept override { ::WSACleanup(); }
    SocketError lastError() noexcept override { return lastWsaError(); }

    std::optional<std::uint32_t> parseIpv4(std::wstring_view address) noexcept override {
        // The text is first converted to the ANSI code page for inet_addr. The 1024-byte buffer
        // leaves room for 256 wide characters even when each one widens to several bytes, and the
        // size passed is one less than the buffer so that a terminator always fits.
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
        // Maps INVALID_SOCKET to kInvalidSocket so that callers compare against a single platform
        // value.
        return s == INVALID_SOCKET ? kInvalidSocket : static_cast<SocketHandle>(s);
    }

    void close(SocketHandle socket) noexcept override {
        // Closing kInvalidSocket does nothing, so callers can close without checking first.
        if (socket != kInvalidSocket) ::closesocket(native(socket));
    }

    // The limit goes to SO_SNDTIMEO as a DWORD count of milliseconds, which is the form Winsock
    // takes; receive limits work the same way through SO_RCVTIMEO.
    SocketError setSendTimeout(SocketHandle socket, std::uint32_t ms) noexcept override {
        return setTimeout(socket, SO_SNDTIMEO, ms);
    }
    SocketError setReceiveTimeout(SocketHandle socket, std::uint32_t ms) noexcept override {
        return setTimeout(socket, SO_RCVTIMEO, ms);
    }

    SocketError setBlocking(SocketHandle socket, bool blocking) noexcept override {
        // FIONBIO takes a nonzero value to mean non-blocking, the opposite sense of the `blocking`
        // flag.
        u_long nonBlocking = blocking ? 0 : 1;
        return ::ioctlsocket(native(socket), FIONBIO, &nonBlocking) == 0 ? 0 : lastWsaError();
    }

    SocketError connect(SocketHandle socket, std::uint32_t ipv4, std::uint16_t port) noexcept override {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = ::htons(port);
        a.sin_addr.s_addr = ipv4;
        // On a non-blocking socket this usually fails with WSAEWOULDBLOCK while the connect is
        // still in progress; the caller then uses waitConnected or waitConnects to learn how it
        // ended.
        if (::connect(native(socket), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return 0;
        return lastWsaError();
    }

    ConnectWait waitConnected(SocketHandle socket, std::uint32_t limitMs) noexcept override {
        // Winsock reports a non-blocking connect that failed (refused,
        // unreachable) in the except set, never as writable ("select
        // function (winsock2.h)"): without that set a refusal would wait out
        // the whole limit. Either way SO_ERROR says how the connect ended.
        fd_set writable;
        fd_set failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(native(socket), &writable);
        FD_SET(native(socket), &failed);
        timeval tv = timevalOf(limitMs);
        // Winsock ignores select's first argument, so 0 is passed in place of the highest
        // descriptor plus one.
        const int n = ::select(0, nullptr, &writable, &failed, &tv);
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
        // In the except set with no error left to read: failed all the same.
        if (FD_ISSET(native(socket), &failed)) return ConnectWait::Failed;
        return ConnectWait::Connected;
    }

    // Sizes above INT_MAX are refused, since send takes an int length. A successful send may
    // accept fewer bytes than were given; the count sent is returned, and the caller sends the
    // rest.
    SocketIoResult send(SocketHandle socket, std::span<const std::uint8_t> bytes) noexcept override {
        if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return SocketIoResult{wsa::kInvalidArgument, 0};
        const int n = ::send(native(socket), reinterpret_cast<const char*>(bytes.data()),
                             static_cast<int>(bytes.size()), 0);
        if (n == SOCKET_ERROR) return SocketIoResult{lastWsaError(), 0};
        return SocketIoResult{0, static_cast<std::size_t>(n)};
    }

    SocketError shutdownSend(SocketHandle socket) noexcept override {
        // SD_SEND tells the peer that no more data will come, while receiving on this socket still
        // works.
        return ::shutdown(native(socket), SD_SEND) == 0 ? 0 : lastWsaError();
    }

    SocketIoResult receiveWithin(SocketHandle socket, std::span<std::uint8_t> buffer,
                                 std::uint32_t limitMs) noexcept override {
        // A time-out or select error is returned with a count of 0. Once the socket is readable,
        // receive runs without a wait.
        if (const SocketError e = waitReadable(socket, limitMs)) return SocketIoResult{e, 0};
        return receive(socket, buffer);
    }

    SocketHandle listenLoopback(std::uint16_t& port) noexcept override {
        const SocketHandle s = openTcp();
        if (s == kInvalidSocket) return s;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        // Port 0 lets the system choose a free port; getsockname then reads that choice back into
        // `a`, and it is returned through `port`.
        a.sin_port = 0;
        a.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
        int size = sizeof a;
        if (::bind(native(s), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(native(s), 16) != 0 ||
            ::getsockname(native(s), reinterpret_cast<sockaddr*>(&a), &size) != 0) {
            // The error is saved before closesocket, which may change the last error, and is then
            // restored so that the caller still sees why the bind, listen or getsockname step
            // failed.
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
        // A readable listener means a connection is waiting. A time-out or select error both
        // return kInvalidSocket, and a time-out does not set WSAETIMEDOUT here, unlike
        // waitReadable.
        if (::select(0, &readable, nullptr, nullptr, &tv) <= 0) return kInvalidSocket;
        const SOCKET s = ::accept(native(listener), nullptr, nullptr);
        return s == INVALID_SOCKET ? kInvalidSocket : static_cast<SocketHandle>(s);
    }

    SocketIoResult receive(SocketHandle socket, std::span<std::uint8_t> buffer) noexcept override {
        // Buffers larger than INT_MAX are read only up to INT_MAX bytes. A count of 0 with no
        // error means the peer closed its side.
        const int want = buffer.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(buffer.size());
        const int n = ::recv(native(socket), reinterpret_cast<char*>(buffer.data()), want, 0);
        if (n == SOCKET_ERROR) return SocketIoResult{lastWsaError(), 0};
        return SocketIoResult{0, static_cast<std::size_t>(n)};
    }

    void waitConnects(std::span<const SocketHandle> sockets, std::span<ConnectWait> results,
                      std::uint32_t limitMs) noexcept override {
        // Only the first FD_SETSIZE sockets fit in one fd_set. For example, with 70 sockets and a
        // default FD_SETSIZE of 64, entries 0 to 63 start as TimedOut and entries 64 to 69 are
        // marked Failed without being waited on.
        const std::size_t n = sockets.size() < FD_SETSIZE ? sockets.size() : FD_SETSIZE;
        for (std::size_t i = 0; i < results.size(); ++i) results[i] = i < n ? ConnectWait::TimedOut : ConnectWait::Failed;
        if (n == 0) return;
        // A refused connect shows in the except set on Windows, not as a
        // writable socket.
        fd_set writable;
        fd_set failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        for (std::size_t i = 0; i < n; ++i) {
            FD_SET(native(sockets[i]), &writable);
            FD_SET(native(sockets[i]), &failed);
        }
        timeval tv = timevalOf(limitMs);
        const int ready = ::select(0, nullptr, &writable, &failed, &tv);
        if (ready == SOCKET_ERROR) {
            // A failed select marks every socket that was waited on as Failed.
            for (std::size_t i = 0; i < n; ++i) results[i] = ConnectWait::Failed;
            return;
        }
        for (std::size_t i = 0; i < n && i < results.size(); ++i) {
            // A socket in the except set failed to connect. One that is writable still has
            // SO_ERROR checked, and one in neither set keeps its TimedOut mark.
            if (FD_ISSET(native(sockets[i]), &failed)) {
                results[i] = ConnectWait::Failed;
            } else if (FD_ISSET(native(sockets[i]), &writable)) {
                int pending = 0;
                int size = sizeof pending;
                const bool ok = ::getsockopt(native(sockets[i]), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending),
                                             &size) == 0 && pending == 0;
                results[i] = ok ? ConnectWait::Connected : ConnectWait::Failed;
            }
        }
    }

    SocketHandle openUdp() noexcept override {
        const SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        return s == INVALID_SOCKET ? kInvalidSocket : static_cast<SocketHandle>(s);
    }

    SocketIoResult sendTo(SocketHandle socket, std::uint32_t ipv4, std::uint16_t port,
                          std::span<const std::uint8_t> bytes) noexcept override {
        // A UDP payload cannot exceed 65535 bytes, and that bound also keeps the int cast below in
        // range.
        if (bytes.size() > 65535) return SocketIoResult{wsa::kInvalidArgument, 0};
        const sockaddr_in a = addressOf(ipv4, port);
        const int n = ::sendto(native(socket), reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()),
                               0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
        if (n == SOCKET_ERROR) return SocketIoResult{lastWsaError(), 0};
        return SocketIoResult{0, static_cast<std::size_t>(n)};
    }

    SocketIoResult receiveFromWithin(SocketHandle socket, std::span<std::uint8_t> buffer, std::uint32_t limitMs,
                                     UdpPeer& sender) noexcept override {
        if (const SocketError e = waitReadable(socket, limitMs)) return SocketIoResult{e, 0};
        sockaddr_in from{};
        int size = sizeof from;
        // Reads are capped at 65535 bytes, the largest possible datagram, which also keeps the
        // length within the int that recvfrom takes.
        const int want = buffer.size() > 65535 ? 65535 : static_cast<int>(buffer.size());
        const int got = ::recvfrom(native(socket), reinterpret_cast<char*>(buffer.data()), want, 0,
                                   reinterpret_cast<sockaddr*>(&from), &size);
        if (got == SOCKET_ERROR) {
            // A datagram longer than the buffer arrives cut, as on the host.
            if (::WSAGetLastError() != WSAEMSGSIZE) return SocketIoResult{lastWsaError(), 0};
            // On WSAEMSGSIZE the sender is still recorded, and the full buffer length is reported
            // with no error, because recvfrom has filled the buffer with the front of the
            // datagram.
            sender.ipv4 = from.sin_addr.s_addr;
            sender.port = ::ntohs(from.sin_port);
            return SocketIoResult{0, static_cast<std::size_t>(want)};
        }
        sender.ipv4 = from.sin_addr.s_addr;
        sender.port = ::ntohs(from.sin_port);
        return SocketIoResult{0, static_cast<std::size_t>(got)};
    }

    SocketError resolveIpv4(std::wstring_view name, std::uint32_t& ipv4) noexcept override {
        // Needs startup to have been called, unlike the lookup returned by ownedIpv4Lookup.
        return resolveName(name, ipv4);
    }

    Ipv4Lookup ownedIpv4Lookup() override {
        // The lambda calls WSAStartup and WSACleanup around each lookup. Winsock counts those
        // calls, so the lookup works whether or not this object's startup is in effect, for
        // example when it runs on another thread after cleanup.
        return [](const std::wstring& name, std::uint32_t& ipv4) -> SocketError {
            WSADATA data{};
            if (const int e = ::WSAStartup(0x0002, &data)) return static_cast<SocketError>(e);
            const SocketError e = resolveName(name, ipv4);
            ::WSACleanup();
            return e;
        };
    }

    SocketError listIpv4Adapters(std::vector<Ipv4Adapter>& out) noexcept override {
        // iphlpapi is not one of the DLLs the system always takes from its
        // own folder: loaded from there by name, at run time.
        using GetAdaptersFn = ULONG(WINAPI*)(ULONG, ULONG, PVOID, PIP_ADAPTER_ADDRESSES, PULONG);
        // A load failure and a missing export both return the Win32 error code as a socket error.
        const HMODULE module = win32::loadSystemLibrary(L"iphlpapi.dll");
        if (!module) return static_cast<SocketError>(::GetLastError());
        const auto get = win32::procAddress<GetAdaptersFn>(module, "GetAdaptersAddresses");
        if (!get) return static_cast<SocketError>(::GetLastError());
        // Anycast, multicast and DNS-server lists are not needed, so they are skipped; this keeps
        // the buffer smaller.
        const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
        // The first attempt uses 16 KiB. On ERROR_BUFFER_OVERFLOW, GetAdaptersAddresses writes the
        // size it needs into `size`, and the loop tries again at that size, making three attempts
        // in all before it gives up with the overflow code.
        ULONG size = 16 * 1024;
        std::vector<unsigned char> buffer;
        ULONG e = ERROR_BUFFER_OVERFLOW;
        try {
            for (int attempt = 0; attempt < 3 && e == ERROR_BUFFER_OVERFLOW; ++attempt) {
                buffer.assign(size, 0);
                e = get(AF_INET, flags, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()), &size);
            }
            // No adapters is a success that leaves `out` unchanged.
            if (e == ERROR_NO_DATA) return 0;
            if (e != ERROR_SUCCESS) return static_cast<SocketError>(e);
            // One entry is produced for each IPv4 unicast address, so an adapter with two
            // addresses adds two entries that share its up state and kind. Entries are appended
            // and `out` is not cleared first.
            for (auto* a = reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()); a; a = a->Next) {
                for (auto* u = a->FirstUnicastAddress; u; u = u->Next) {
                    const SOCKADDR* sa = u->Address.lpSockaddr;
                    if (!sa || sa->sa_family != AF_INET) continue;
                    Ipv4Adapter entry;
                    entry.address = reinterpret_cast<const sockaddr_in*>(sa)->sin_addr.s_addr;
                    entry.prefixLength = u->OnLinkPrefixLength;
                    entry.up = a->OperStatus == IfOperStatusUp;
                    entry.kind = adapterKindOf(a->IfType);
                    out.push_back(entry);
                }
            }
        } catch (...) {
            // The vector allocations are the only things here that throw, so any exception is
            // reported as out of memory.
            return static_cast<SocketError>(ERROR_NOT_ENOUGH_MEMORY);
        }
        return 0;
    }

    SocketHandle listenOn(std::uint32_t ipv4, std::uint16_t& port) noexcept override {
        // The listening case of bound, with a backlog of 64; bindUdp below shares the same path
        // but skips listen.
        return bound(openTcp(), ipv4, port, true);
    }

    SocketHandle bindUdp(std::uint32_t ipv4, std::uint16_t& port) noexcept override {
        return bound(openUdp(), ipv4, port, false);
    }

private:
    // 0 once the socket has something to read; the error, or a time-out,
    // when nothing came within the limit.
    static SocketError waitReadable(SocketHandle socket, std::uint32_t limitMs) noexcept {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(native(socket), &readable);
        timeval tv = timevalOf(limitMs);
        const int n = ::select(0, &readable, nullptr, nullptr, &tv);
        if (n == SOCKET_ERROR) return lastWsaError();
        if (n == 0) {
            ::WSASetLastError(WSAETIMEDOUT);
            return wsa::kTimedOut;
        }
        return 0;
    }

    static sockaddr_in addressOf(std::uint32_t ipv4, std::uint16_t port) noexcept {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = ::htons(port);
        a.sin_addr.s_addr = ipv4;
        return a;
    }

    // Takes ownership of `s`, which is closed on every failure. Any address that isLoopbackIpv4
    // refuses gets WSAEACCES without a bind. Port 0 in `port` binds an ephemeral port, which
    // getsockname then writes back.
    SocketHandle bound(SocketHandle s, std::uint32_t ipv4, std::uint16_t& port, bool listening) noexcept {
        if (s == kInvalidSocket) return s;
        if (!isLoopbackIpv4(ipv4)) {
            close(s);
            ::WSASetLastError(WSAEACCES);
            return kInvalidSocket;
        }
        sockaddr_in a = addressOf(ipv4, port);
        int size = sizeof a;
        if (::bind(native(s), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
            (listening && ::listen(native(s), 64) != 0) ||
            ::getsockname(native(s), reinterpret_cast<sockaddr*>(&a), &size) != 0) {
            const SocketError e = lastWsaError();
            close(s);
            ::WSASetLastError(e);
            return kInvalidSocket;
        }
        port = ::ntohs(a.sin_port);
        return s;
    }

    SocketError setTimeout(SocketHandle socket, int option, std::uint32_t ms) noexcept {
        const DWORD value = ms;
        if (::setsockopt(native(socket), SOL_SOCKET, option, reinterpret_cast<const char*>(&value), sizeof value) != 0)
            return lastWsaError();
        return 0;
    }
};

}  // namespace

// The only way out of this file to the Win32Sockets implementation.
std::unique_ptr<Sockets> makeSystemSockets() { return std::make_unique<Win32Sockets>(); }

}  // namespace pos

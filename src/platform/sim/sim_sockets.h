// The simulated machine's sockets: the system's real sockets (tests talk to
// listeners on 127.0.0.1 that they start), with the machine's failures
// injected by call name and every open socket and library start-up counted
// among the machine's handles.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/sockets.h"
#include "platform/sim/sim_handles.h"

namespace pos::sim {

class SimMachine;

class SimSockets final : public Sockets {
public:
    explicit SimSockets(SimMachine& m);
    ~SimSockets() override;

    SocketError startup() noexcept override;
    void cleanup() noexcept override;
    SocketError lastError() noexcept override;
    std::optional<std::uint32_t> parseIpv4(std::wstring_view address) noexcept override;
    SocketHandle openTcp() noexcept override;
    void close(SocketHandle socket) noexcept override;
    SocketError setSendTimeout(SocketHandle socket, std::uint32_t milliseconds) noexcept override;
    SocketError setReceiveTimeout(SocketHandle socket, std::uint32_t milliseconds) noexcept override;
    SocketError setBlocking(SocketHandle socket, bool blocking) noexcept override;
    SocketError connect(SocketHandle socket, std::uint32_t ipv4, std::uint16_t port) noexcept override;
    ConnectWait waitConnected(SocketHandle socket, std::uint32_t limitMs) noexcept override;
    SocketIoResult send(SocketHandle socket, std::span<const std::uint8_t> bytes) noexcept override;
    SocketError shutdownSend(SocketHandle socket) noexcept override;
    SocketIoResult receiveWithin(SocketHandle socket, std::span<std::uint8_t> buffer,
                                 std::uint32_t limitMs) noexcept override;
    SocketHandle listenLoopback(std::uint16_t& port) noexcept override;
    SocketHandle accept(SocketHandle listener, std::uint32_t limitMs) noexcept override;
    SocketIoResult receive(SocketHandle socket, std::span<std::uint8_t> buffer) noexcept override;

private:
    // The injected error for this call, if any; it also becomes the thread's
    // last error, as the failing call would leave it.
    SocketError fault(const wchar_t* operation) noexcept;
    void opened(SocketHandle socket, const wchar_t* how) noexcept;

    SimMachine& m_;
    std::unique_ptr<Sockets> system_;
    std::mutex mutex_;
    std::map<SocketHandle, std::unique_ptr<SimHandleCount>> open_;
    std::vector<std::unique_ptr<SimHandleCount>> startups_;
    std::set<SocketHandle> failedConnects_;  // sockets whose connect the machine refused
};

}  // namespace pos::sim

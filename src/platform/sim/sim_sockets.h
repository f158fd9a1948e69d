// The simulated machine's sockets: the system's real sockets (tests talk to
// listeners on 127.0.0.0/8 that they start), with the machine's failures
// injected by call name and every open socket and library start-up counted
// among the machine's handles.
//
// Every other address belongs to the machine's simulated LAN and never
// reaches the system: a connect to a scenario's <netprinter address=...> is
// carried to that printer, played on 127.0.0.1; its SNMP questions are
// answered in memory; anything else on the LAN is silent. The adapters and
// the host names the resolver knows are the scenario's, never the real
// machine's.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/sockets.h"
#include "platform/sim/sim_handles.h"
#include "platform/sim/sim_network_printer.h"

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
    void waitConnects(std::span<const SocketHandle> sockets, std::span<ConnectWait> results,
                      std::uint32_t limitMs) noexcept override;
    SocketHandle openUdp() noexcept override;
    SocketIoResult sendTo(SocketHandle socket, std::uint32_t ipv4, std::uint16_t port,
                          std::span<const std::uint8_t> bytes) noexcept override;
    SocketIoResult receiveFromWithin(SocketHandle socket, std::span<std::uint8_t> buffer, std::uint32_t limitMs,
                                     UdpPeer& from) noexcept override;
    SocketError resolveIpv4(std::wstring_view name, std::uint32_t& ipv4) noexcept override;
    Ipv4Lookup ownedIpv4Lookup() override;
    SocketError listIpv4Adapters(std::vector<Ipv4Adapter>& out) noexcept override;
    SocketHandle listenOn(std::uint32_t ipv4, std::uint16_t& port) noexcept override;
    SocketHandle bindUdp(std::uint32_t ipv4, std::uint16_t& port) noexcept override;

    // Connects to LAN addresses so far (tests read it: nothing else went out).
    [[nodiscard]] std::size_t lanConnects() noexcept;

private:
    // The loopback port of the LAN printer at ipv4:port, started at its first
    // use; nothing when no scenario printer stands there.
    std::optional<std::uint16_t> lanPrinterPort(std::uint32_t ipv4, std::uint16_t port) noexcept;
    // The SNMP answer of the LAN printer at ipv4 to `request`; empty when it has none.
    std::vector<std::uint8_t> lanSnmpAnswer(std::uint32_t ipv4, std::span<const std::uint8_t> request) noexcept;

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
    std::set<SocketHandle> silentConnects_;  // sockets connecting to a LAN address where nobody listens
    std::map<SocketHandle, std::deque<std::pair<std::uint32_t, std::vector<std::uint8_t>>>> lanDatagrams_;
    std::size_t lanConnects_ = 0;
    std::mutex lanMutex_;                    // the LAN printers: started outside mutex_, which they use
    std::map<std::pair<std::uint32_t, std::uint16_t>, std::unique_ptr<SimLoopbackPrinter>> lanPrinters_;
};

}  // namespace pos::sim

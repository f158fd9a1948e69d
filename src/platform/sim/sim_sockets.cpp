#include "platform/sim/sim_sockets.h"

#include "platform/sim/sim_machine.h"
#include "formats/snmp/snmp_message.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace pos::sim {
namespace {

// The error a call that the machine failed left behind on this thread; a
// call that goes through to the system clears it.
thread_local SocketError injectedLastError = 0;

std::uint32_t loopbackHost() noexcept {
    std::uint32_t ipv4 = 0;
    const unsigned char bytes[4] = {127, 0, 0, 1};
    std::memcpy(&ipv4, bytes, 4);
    return ipv4;
}

// A host name compared as the resolver does: case-blind.
bool sameName(std::wstring_view a, std::wstring_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const wchar_t x = a[i] >= L'A' && a[i] <= L'Z' ? static_cast<wchar_t>(a[i] + 32) : a[i];
        const wchar_t y = b[i] >= L'A' && b[i] <= L'Z' ? static_cast<wchar_t>(b[i] + 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

}  // namespace

SimSockets::SimSockets(SimMachine& m) : m_(m), system_(makeSystemSockets()) {}

SimSockets::~SimSockets() {
    // The LAN's printers use the system's sockets and stop before them.
    std::lock_guard lock(lanMutex_);
    lanPrinters_.clear();
}

SocketError SimSockets::fault(const wchar_t* operation) noexcept {
    try {
        if (auto e = m_.faults.take(operation)) {
            injectedLastError = static_cast<SocketError>(*e);
            return injectedLastError;
        }
    } catch (...) {
    }
    injectedLastError = 0;
    return 0;
}

void SimSockets::opened(SocketHandle socket, const wchar_t* how) noexcept {
    if (socket == kInvalidSocket) return;
    try {
        std::lock_guard lock(mutex_);
        open_[socket] = std::make_unique<SimHandleCount>(m_.handles, L"socket", how);
    } catch (...) {
    }
}

SocketError SimSockets::startup() noexcept {
    if (const SocketError e = fault(L"WSAStartup")) return e;
    const SocketError e = system_->startup();
    if (e == 0) {
        try {
            std::lock_guard lock(mutex_);
            startups_.push_back(std::make_unique<SimHandleCount>(m_.handles, L"socket library start-up", L"WSAStartup"));
        } catch (...) {
        }
    }
    return e;
}

void SimSockets::cleanup() noexcept {
    system_->cleanup();
    std::lock_guard lock(mutex_);
    if (!startups_.empty()) startups_.pop_back();
}

SocketError SimSockets::lastError() noexcept {
    return injectedLastError != 0 ? injectedLastError : system_->lastError();
}

std::optional<std::uint32_t> SimSockets::parseIpv4(std::wstring_view address) noexcept {
    return system_->parseIpv4(address);
}

SocketHandle SimSockets::openTcp() noexcept {
    if (fault(L"socket")) return kInvalidSocket;
    const SocketHandle s = system_->openTcp();
    opened(s, L"socket");
    return s;
}

void SimSockets::close(SocketHandle socket) noexcept {
    // Forgotten before the system frees the handle: another thread's next
    // socket may get the same one at once.
    std::lock_guard lock(mutex_);
    open_.erase(socket);
    failedConnects_.erase(socket);
    silentConnects_.erase(socket);
    lanDatagrams_.erase(socket);
    system_->close(socket);
}

SocketError SimSockets::setSendTimeout(SocketHandle socket, std::uint32_t milliseconds) noexcept {
    if (const SocketError e = fault(L"setsockopt")) return e;
    return system_->setSendTimeout(socket, milliseconds);
}

SocketError SimSockets::setReceiveTimeout(SocketHandle socket, std::uint32_t milliseconds) noexcept {
    if (const SocketError e = fault(L"setsockopt")) return e;
    return system_->setReceiveTimeout(socket, milliseconds);
}

SocketError SimSockets::setBlocking(SocketHandle socket, bool blocking) noexcept {
    if (const SocketError e = fault(L"ioctlsocket")) return e;
    return system_->setBlocking(socket, blocking);
}

SocketError SimSockets::connect(SocketHandle socket, std::uint32_t ipv4, std::uint16_t port) noexcept {
    if (const SocketError e = fault(L"connect")) {
        // Refused at once: the socket never becomes writable.
        std::lock_guard lock(mutex_);
        failedConnects_.insert(socket);
        return e;
    }
    if (isLoopbackIpv4(ipv4)) return system_->connect(socket, ipv4, port);
    // The simulated LAN: carried to the scenario's printer, or nowhere.
    {
        std::lock_guard lock(mutex_);
        ++lanConnects_;
    }
    if (const auto local = lanPrinterPort(ipv4, port)) return system_->connect(socket, loopbackHost(), *local);
    std::lock_guard lock(mutex_);
    silentConnects_.insert(socket);
    injectedLastError = wsa::kWouldBlock;
    return wsa::kWouldBlock;
}

std::size_t SimSockets::lanConnects() noexcept {
    std::lock_guard lock(mutex_);
    return lanConnects_;
}

std::optional<std::uint16_t> SimSockets::lanPrinterPort(std::uint32_t ipv4, std::uint16_t port) noexcept {
    try {
        std::optional<SimPrinterAnswers> answers;
        {
            std::lock_guard lock(m_.mutex);
            for (const auto& p : m_.deviceIo.networkPrinters)
                if (p.address && *p.address == ipv4 && p.tcpPort == port) answers = p.answers;
        }
        if (!answers) return std::nullopt;
        std::lock_guard lock(lanMutex_);
        auto& printer = lanPrinters_[{ipv4, port}];
        if (!printer) printer = std::make_unique<SimLoopbackPrinter>(*system_, *answers);
        if (!printer->listening()) return std::nullopt;
        return printer->port();
    } catch (...) {
        return std::nullopt;
    }
}

std::vector<std::uint8_t> SimSockets::lanSnmpAnswer(std::uint32_t ipv4, std::span<const std::uint8_t> request) noexcept {
    try {
        std::string name;
        {
            std::lock_guard lock(m_.mutex);
            for (const auto& p : m_.deviceIo.networkPrinters)
                if (p.address && *p.address == ipv4 && !p.snmpName.empty()) name = p.snmpName;
        }
        if (name.empty()) return {};
        auto question = snmp::decode(request);
        if (!question || question->type != snmp::PduType::GetRequest || question->community != snmp::kPublicCommunity)
            return {};
        snmp::Message answer = *question;
        answer.type = snmp::PduType::GetResponse;
        answer.text = name.substr(0, snmp::kMaxValueBytes);
        return snmp::encode(answer);
    } catch (...) {
        return {};
    }
}

ConnectWait SimSockets::waitConnected(SocketHandle socket, std::uint32_t limitMs) noexcept {
    if (fault(L"select")) return ConnectWait::Failed;
    {
        std::lock_guard lock(mutex_);
        if (failedConnects_.count(socket)) return ConnectWait::TimedOut;
        // Nobody at that LAN address: unreachable at once.
        if (silentConnects_.count(socket)) return ConnectWait::Failed;
    }
    return system_->waitConnected(socket, limitMs);
}

void SimSockets::waitConnects(std::span<const SocketHandle> sockets, std::span<ConnectWait> results,
                              std::uint32_t limitMs) noexcept {
    for (auto& r : results) r = ConnectWait::Failed;
    if (fault(L"select")) return;
    // The system waits only for the sockets that reach it.
    std::vector<SocketHandle> real;
    std::vector<std::size_t> where;
    try {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < sockets.size() && i < results.size(); ++i) {
            if (failedConnects_.count(sockets[i])) {
                results[i] = ConnectWait::TimedOut;
            } else if (!silentConnects_.count(sockets[i])) {
                real.push_back(sockets[i]);
                where.push_back(i);
            }
        }
    } catch (...) {
        return;
    }
    if (real.empty()) {
        // Only injected refusals left: they wait out the limit as the system would.
        bool anyWaiting = false;
        for (std::size_t i = 0; i < results.size(); ++i) anyWaiting |= results[i] == ConnectWait::TimedOut;
        if (anyWaiting) std::this_thread::sleep_for(std::chrono::milliseconds(limitMs));
        return;
    }
    ConnectWait got[64];
    const std::size_t n = real.size() < 64 ? real.size() : 64;
    system_->waitConnects(std::span<const SocketHandle>(real.data(), n), std::span<ConnectWait>(got, n), limitMs);
    for (std::size_t i = 0; i < n; ++i) results[where[i]] = got[i];
}

SocketHandle SimSockets::openUdp() noexcept {
    if (fault(L"socket")) return kInvalidSocket;
    const SocketHandle s = system_->openUdp();
    opened(s, L"socket");
    return s;
}

SocketIoResult SimSockets::sendTo(SocketHandle socket, std::uint32_t ipv4, std::uint16_t port,
                                  std::span<const std::uint8_t> bytes) noexcept {
    if (const SocketError e = fault(L"sendto")) return SocketIoResult{e, 0};
    if (isLoopbackIpv4(ipv4)) return system_->sendTo(socket, ipv4, port, bytes);
    // On the LAN a datagram is answered in memory or lost, as UDP may be.
    if (port == snmp::kPort) {
        std::vector<std::uint8_t> answer = lanSnmpAnswer(ipv4, bytes);
        if (!answer.empty()) {
            try {
                std::lock_guard lock(mutex_);
                lanDatagrams_[socket].emplace_back(ipv4, std::move(answer));
            } catch (...) {
            }
        }
    }
    return SocketIoResult{0, bytes.size()};
}

SocketIoResult SimSockets::receiveFromWithin(SocketHandle socket, std::span<std::uint8_t> buffer,
                                             std::uint32_t limitMs, UdpPeer& from) noexcept {
    if (const SocketError e = fault(L"recvfrom")) return SocketIoResult{e, 0};
    {
        std::lock_guard lock(mutex_);
        auto it = lanDatagrams_.find(socket);
        if (it != lanDatagrams_.end() && !it->second.empty()) {
            auto [sender, bytes] = std::move(it->second.front());
            it->second.pop_front();
            const std::size_t n = bytes.size() < buffer.size() ? bytes.size() : buffer.size();
            std::memcpy(buffer.data(), bytes.data(), n);
            from.ipv4 = sender;
            from.port = snmp::kPort;
            return SocketIoResult{0, n};
        }
    }
    return system_->receiveFromWithin(socket, buffer, limitMs, from);
}

SocketError SimSockets::resolveIpv4(std::wstring_view name, std::uint32_t& ipv4) noexcept {
    if (const SocketError e = fault(L"getaddrinfo")) return e;
    // The scenario's names, and localhost; the system's resolver is never asked.
    {
        std::lock_guard lock(m_.mutex);
        for (const auto& h : m_.deviceIo.hostNames)
            if (sameName(h.name, name)) {
                ipv4 = h.address;
                return 0;
            }
    }
    if (sameName(name, L"localhost")) {
        ipv4 = loopbackHost();
        return 0;
    }
    injectedLastError = wsa::kHostNotFound;
    return wsa::kHostNotFound;
}

Sockets::Ipv4Lookup SimSockets::ownedIpv4Lookup() {
    // What the lookup answers is decided now, from a copy of the machine's
    // names: the thread that runs it later touches nothing of the machine.
    const SocketError failure = fault(L"getaddrinfo");
    std::vector<SimHostName> names;
    {
        std::lock_guard lock(m_.mutex);
        names = m_.deviceIo.hostNames;
    }
    names.push_back(SimHostName{L"localhost", loopbackHost(), 0});
    return [failure, names = std::move(names)](const std::wstring& name, std::uint32_t& ipv4) -> SocketError {
        if (failure) return failure;
        for (const auto& h : names)
            if (sameName(h.name, name)) {
                if (h.answerDelayMs) std::this_thread::sleep_for(std::chrono::milliseconds(h.answerDelayMs));
                ipv4 = h.address;
                return 0;
            }
        return wsa::kHostNotFound;
    };
}

SocketError SimSockets::listIpv4Adapters(std::vector<Ipv4Adapter>& out) noexcept {
    if (const SocketError e = fault(L"GetAdaptersAddresses")) return e;
    try {
        std::lock_guard lock(m_.mutex);
        out.insert(out.end(), m_.deviceIo.adapters.begin(), m_.deviceIo.adapters.end());
        Ipv4Adapter loopback;
        loopback.address = loopbackHost();
        loopback.prefixLength = 8;
        loopback.up = true;
        loopback.kind = AdapterKind::Loopback;
        out.push_back(loopback);
    } catch (...) {
        return 10055;
    }
    return 0;
}

SocketHandle SimSockets::listenOn(std::uint32_t ipv4, std::uint16_t& port) noexcept {
    const SocketHandle s = system_->listenOn(ipv4, port);
    opened(s, L"listen");
    return s;
}

SocketHandle SimSockets::bindUdp(std::uint32_t ipv4, std::uint16_t& port) noexcept {
    const SocketHandle s = system_->bindUdp(ipv4, port);
    opened(s, L"bind");
    return s;
}

SocketIoResult SimSockets::send(SocketHandle socket, std::span<const std::uint8_t> bytes) noexcept {
    if (const SocketError e = fault(L"send")) return SocketIoResult{e, 0};
    return system_->send(socket, bytes);
}

SocketError SimSockets::shutdownSend(SocketHandle socket) noexcept {
    if (const SocketError e = fault(L"shutdown")) return e;
    return system_->shutdownSend(socket);
}

SocketIoResult SimSockets::receiveWithin(SocketHandle socket, std::span<std::uint8_t> buffer,
                                         std::uint32_t limitMs) noexcept {
    if (const SocketError e = fault(L"recv")) return SocketIoResult{e, 0};
    return system_->receiveWithin(socket, buffer, limitMs);
}

SocketHandle SimSockets::listenLoopback(std::uint16_t& port) noexcept {
    const SocketHandle s = system_->listenLoopback(port);
    opened(s, L"listen");
    return s;
}

SocketHandle SimSockets::accept(SocketHandle listener, std::uint32_t limitMs) noexcept {
    const SocketHandle s = system_->accept(listener, limitMs);
    opened(s, L"accept");
    return s;
}

SocketIoResult SimSockets::receive(SocketHandle socket, std::span<std::uint8_t> buffer) noexcept {
    return system_->receive(socket, buffer);
}

}  // namespace pos::sim

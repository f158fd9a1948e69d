#include "platform/sim/sim_sockets.h"

#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

// The error a call that the machine failed left behind on this thread; a
// call that goes through to the system clears it.
thread_local SocketError injectedLastError = 0;

}  // namespace

SimSockets::SimSockets(SimMachine& m) : m_(m), system_(makeSystemSockets()) {}

SimSockets::~SimSockets() = default;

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
    system_->close(socket);
    std::lock_guard lock(mutex_);
    open_.erase(socket);
    failedConnects_.erase(socket);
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
    return system_->connect(socket, ipv4, port);
}

ConnectWait SimSockets::waitConnected(SocketHandle socket, std::uint32_t limitMs) noexcept {
    if (fault(L"select")) return ConnectWait::Failed;
    {
        std::lock_guard lock(mutex_);
        if (failedConnects_.count(socket)) return ConnectWait::TimedOut;
    }
    return system_->waitConnected(socket, limitMs);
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

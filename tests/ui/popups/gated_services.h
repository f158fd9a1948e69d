// Platform services that stop the calling worker at one chosen call until
// the test lets it go, so that a test can close a popup while its worker is
// inside that call. Everything else goes to the wrapped service.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/platform.h"

namespace pos::test {

// Where a worker waits: enter() blocks while held; the test waits for a
// worker to arrive and then releases it.
class Gate {
public:
    // Only sets the flag and notifies nobody, because no one waits for held_ to become true.
    // Workers that enter afterwards block until release.
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    // Wakes every worker blocked in enter at once. Entries after this pass straight through until
    // hold is called again.
    void release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    // Counts the arrival and notifies before waiting, so a test in waitForArrivals wakes while
    // this worker stays held. An entry made while not held is still counted.
    void enter() {
        std::unique_lock lock(mutex_);
        ++arrivals_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_; });
    }
    // Returns false if fewer than count workers have entered within 10 seconds, so the test fails
    // instead of hanging.
    bool waitForArrivals(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return arrivals_ >= count; });
    }
    // Counts every entry since construction, whether it was held or not. The count is never reset.
    int arrivals() {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }

private:
    std::mutex mutex_;
    // One condition variable serves both directions, releases for workers and arrivals for the
    // test, so every change uses notify_all.
    std::condition_variable changed_;
    bool held_ = false;
    int arrivals_ = 0;
};

// The device search waits at the gate before it asks the system.
class GatedBluetooth final : public Bluetooth {
public:
    // Keeps the wrapped service by reference, so that service must outlive this wrapper; the same
    // holds for the clock and the sockets below.
    explicit GatedBluetooth(Bluetooth& inner) : inner_(inner) {}
    Win32Error findFirstRadio() override { return inner_.findFirstRadio(); }
    // Only the device search is gated. Radio lookup, authentication and the serial service state
    // go straight to the wrapped service.
    Win32Error findFirstDevice(const BluetoothSearchParams& params, BluetoothDeviceInfo& first,
                               std::unique_ptr<BluetoothDeviceFind>& find) override {
        gate.enter();
        return inner_.findFirstDevice(params, first, find);
    }
    Win32Error authenticateDevice(BluetoothDeviceInfo& device, std::wstring_view pin) override {
        return inner_.authenticateDevice(device, pin);
    }
    std::optional<Win32Error> setSerialPortServiceState(const BluetoothDeviceInfo& device, bool enable) override {
        return inner_.setSerialPortServiceState(device, enable);
    }
    // Public, so a test can hold it, wait for the worker and release it.
    Gate gate;

private:
    Bluetooth& inner_;
};

// Every sleep waits at the gate (after moving the virtual clock).
class GatedClock final : public Clock {
public:
    explicit GatedClock(Clock& inner) : inner_(inner) {}
    std::uint32_t tickCount() noexcept override { return inner_.tickCount(); }
    // The inner clock advances before the wait, so by the time a test sees the arrival the virtual
    // time already includes this sleep.
    void sleep(std::uint32_t milliseconds) noexcept override {
        inner_.sleep(milliseconds);
        gate.enter();
    }
    LocalTime localTime() noexcept override { return inner_.localTime(); }
    Gate gate;

private:
    Clock& inner_;
};

// The wait for a connection waits at the gate first.
class GatedSockets final : public Sockets {
public:
    explicit GatedSockets(Sockets& inner) : inner_(inner) {}
    SocketError startup() noexcept override { return inner_.startup(); }
    void cleanup() noexcept override { inner_.cleanup(); }
    SocketError lastError() noexcept override { return inner_.lastError(); }
    std::optional<std::uint32_t> parseIpv4(std::wstring_view a) noexcept override { return inner_.parseIpv4(a); }
    SocketHandle openTcp() noexcept override { return inner_.openTcp(); }
    void close(SocketHandle s) noexcept override { inner_.close(s); }
    SocketError setSendTimeout(SocketHandle s, std::uint32_t ms) noexcept override {
        return inner_.setSendTimeout(s, ms);
    }
    SocketError setReceiveTimeout(SocketHandle s, std::uint32_t ms) noexcept override {
        return inner_.setReceiveTimeout(s, ms);
    }
    SocketError setBlocking(SocketHandle s, bool b) noexcept override { return inner_.setBlocking(s, b); }
    SocketError connect(SocketHandle s, std::uint32_t ip, std::uint16_t port) noexcept override {
        return inner_.connect(s, ip, port);
    }
    // The one gated call: a worker stops here after connect and before it waits for the result.
    // waitConnects, the call for several sockets, passes straight through.
    ConnectWait waitConnected(SocketHandle s, std::uint32_t limitMs) noexcept override {
        gate.enter();
        return inner_.waitConnected(s, limitMs);
    }
    SocketIoResult send(SocketHandle s, std::span<const std::uint8_t> b) noexcept override {
        return inner_.send(s, b);
    }
    SocketError shutdownSend(SocketHandle s) noexcept override { return inner_.shutdownSend(s); }
    SocketHandle listenLoopback(std::uint16_t& port) noexcept override { return inner_.listenLoopback(port); }
    SocketHandle accept(SocketHandle l, std::uint32_t ms) noexcept override { return inner_.accept(l, ms); }
    SocketIoResult receiveWithin(SocketHandle s, std::span<std::uint8_t> b, std::uint32_t ms) noexcept override {
        return inner_.receiveWithin(s, b, ms);
    }
    SocketIoResult receive(SocketHandle s, std::span<std::uint8_t> b) noexcept override {
        return inner_.receive(s, b);
    }
    void waitConnects(std::span<const SocketHandle> s, std::span<ConnectWait> r, std::uint32_t ms) noexcept override {
        inner_.waitConnects(s, r, ms);
    }
    SocketHandle openUdp() noexcept override { return inner_.openUdp(); }
    SocketIoResult sendTo(SocketHandle s, std::uint32_t ip, std::uint16_t port,
                          std::span<const std::uint8_t> b) noexcept override {
        return inner_.sendTo(s, ip, port, b);
    }
    SocketIoResult receiveFromWithin(SocketHandle s, std::span<std::uint8_t> b, std::uint32_t ms,
                                     UdpPeer& from) noexcept override {
        return inner_.receiveFromWithin(s, b, ms, from);
    }
    SocketError resolveIpv4(std::wstring_view n, std::uint32_t& ip) noexcept override {
        return inner_.resolveIpv4(n, ip);
    }
    Ipv4Lookup ownedIpv4Lookup() override { return inner_.ownedIpv4Lookup(); }
    SocketError listIpv4Adapters(std::vector<Ipv4Adapter>& out) noexcept override {
        return inner_.listIpv4Adapters(out);
    }
    SocketHandle listenOn(std::uint32_t ip, std::uint16_t& port) noexcept override { return inner_.listenOn(ip, port); }
    SocketHandle bindUdp(std::uint32_t ip, std::uint16_t& port) noexcept override { return inner_.bindUdp(ip, port); }
    // Held by a test before the press, so the first worker that waits for a connection stops here.
    Gate gate;

private:
    Sockets& inner_;
};

}  // namespace pos::test

// A network printer played for real on 127.0.0.1: a listener on a port the
// system picks that takes one connection at a time, keeps what it is sent
// and answers status requests as a printer in the chosen condition would
// (sim_printer_answers.h). The scenario runner points a Standard TCP/IP
// port at it, since the simulated machine's sockets are the real ones.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sim/sim_printer_answers.h"
#include "platform/sockets.h"

namespace pos::sim {

class SimLoopbackPrinter {
public:
    struct Connection {
        std::vector<std::uint8_t> received;
        std::vector<std::uint8_t> answered;
    };

    SimLoopbackPrinter(Sockets& sockets, SimPrinterAnswers answers);
    ~SimLoopbackPrinter();
    SimLoopbackPrinter(const SimLoopbackPrinter&) = delete;
    SimLoopbackPrinter& operator=(const SimLoopbackPrinter&) = delete;

    [[nodiscard]] bool listening() const noexcept { return listener_ != kInvalidSocket; }
    [[nodiscard]] std::uint16_t port() const noexcept { return port_; }

    // The connections that have ended, in order; waits up to waitMs (real
    // time) for `count` of them.
    [[nodiscard]] std::vector<Connection> connections(std::size_t count, std::uint32_t waitMs);

private:
    void serve();
    void serveConnection(SocketHandle s);

    Sockets& sockets_;
    SimPrinterAnswers answers_;
    bool started_ = false;
    SocketHandle listener_ = kInvalidSocket;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<Connection> done_;
    std::thread thread_;
};

class SimMachine;

// The network printer the scenario puts behind a Standard TCP/IP port
// (<netprinter port=...>), started on 127.0.0.1 with the port's
// configuration pointed at it; null when the scenario lists none for the
// port or no listener could be opened.
[[nodiscard]] std::unique_ptr<SimLoopbackPrinter> startScenarioNetworkPrinter(SimMachine& machine,
                                                                              const std::wstring& portName);

}  // namespace pos::sim

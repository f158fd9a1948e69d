// Raw output: building the test documents, and 1 MiB sent over loopback
// through SendToPort against a plain blocking socket send of the same buffer
// (the baseline: connect, one send, half-close, close). Each send counts
// until the printer has read it all.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "output/raw_output.h"
#include "output/test_documents.h"
#include "platform/sim/sim_machine.h"

namespace pos {
namespace {

void BM_BuildTestDocument(benchmark::State& state) {
    sim::SimMachine machine;
    const int model = static_cast<int>(state.range(0));
    const auto language = state.range(1) ? ReceiptLanguage::Chinese : ReceiptLanguage::English;
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        BuildTestDocumentBytes(out, model, language, machine.platform().clock);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_BuildTestDocument)->Args({6, 0})->Args({6, 1})->Args({7, 0})->Args({7, 1})->Args({11, 0});

// A printer on 127.0.0.1 that reads and drops everything it is sent.
class DrainingPrinter {
public:
    explicit DrainingPrinter(Sockets& sockets) : sockets_(sockets) {
        (void)sockets_.startup();
        listener_ = sockets_.listenLoopback(port_);
        thread_ = std::thread([this] {
            std::vector<std::uint8_t> buffer(256 * 1024);
            while (!stop_) {
                const SocketHandle s = sockets_.accept(listener_, 50);
                if (s == kInvalidSocket) continue;
                for (;;) {
                    const SocketIoResult r = sockets_.receive(s, buffer);
                    if (r.error != 0 || r.bytes == 0) break;
                }
                sockets_.close(s);
                ++finished_;
                finished_.notify_all();
            }
        });
    }
    ~DrainingPrinter() {
        stop_ = true;
        thread_.join();
        sockets_.close(listener_);
        sockets_.cleanup();
    }
    [[nodiscard]] std::uint16_t port() const { return port_; }
    // Each iteration ends when the printer has read its connection to the
    // end, so that connections never pile up in the listen queue.
    void waitForConnections(std::uint64_t count) const {
        for (std::uint64_t now = finished_.load(); now < count; now = finished_.load()) finished_.wait(now);
    }

private:
    Sockets& sockets_;
    SocketHandle listener_ = kInvalidSocket;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> finished_{0};
    std::thread thread_;
};

const std::vector<std::uint8_t>& oneMebibyte() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> b(1 << 20);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 31);
        return b;
    }();
    return bytes;
}

void BM_PlainBlockingSend1MiB(benchmark::State& state) {
    sim::SimMachine machine;
    Sockets& sockets = machine.platform().sockets;
    DrainingPrinter printer(sockets);
    const std::uint32_t loopback = *sockets.parseIpv4(L"127.0.0.1");
    std::uint64_t sent = 0;
    for (auto _ : state) {
        (void)sockets.startup();
        const SocketHandle s = sockets.openTcp();
        bool ok = sockets.connect(s, loopback, printer.port()) == 0;
        ok = ok && sockets.send(s, oneMebibyte()).bytes == oneMebibyte().size();
        ok = ok && sockets.shutdownSend(s) == 0;
        sockets.close(s);
        sockets.cleanup();
        if (!ok) state.SkipWithError("plain send failed");
        printer.waitForConnections(++sent);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_PlainBlockingSend1MiB)->UseRealTime();

void BM_SendToPort1MiB(benchmark::State& state) {
    sim::SimMachine machine;
    DrainingPrinter printer(machine.platform().sockets);
    const PortOutput output{machine.platform().deviceIo, machine.platform().sockets,
                            [&printer](const std::wstring&, std::wstring& host, std::uint32_t& port) {
                                host = L"127.0.0.1";
                                port = printer.port();
                                return true;
                            }};
    PortEntry port;
    port.kind = PortKind::Network;
    port.name = L"IP_127.0.0.1";
    std::uint64_t sent = 0;
    for (auto _ : state) {
        if (!SendToPort(output, port, oneMebibyte())) state.SkipWithError("SendToPort failed");
        printer.waitForConnections(++sent);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_SendToPort1MiB)->UseRealTime();

}  // namespace
}  // namespace pos

// Reading a network printer's status back on 127.0.0.1: ReadPrinterStatus
// (connect, DLE EOT 1, 2 and 4, each answer received with a time limit,
// decode) against a plain blocking exchange in the same run (the same
// connect, the same three requests, each answered by a blocking receive,
// no decoding). The printer answers each request after a pause of
// range(0) milliseconds; the difference per run is the wait the status
// read adds beyond the printer's own answer time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "output/answering_peer.h"
#include "output/status_readback.h"
#include "output/tcp_connection.h"
#include "platform/sim/sim_machine.h"

namespace pos {
namespace {

test::AnsweringPeer::AnswerFn readyPrinter() {
    return [](const test::AnsweringPeer::Request& r) {
        return r[0] == 0x10 && r[1] == 0x04 ? std::vector<std::uint8_t>{0x12} : std::vector<std::uint8_t>{};
    };
}

void BM_PlainBlockingStatusExchange(benchmark::State& state) {
    sim::SimMachine machine;
    Sockets& sockets = machine.platform().sockets;
    test::AnsweringPeer printer(sockets, readyPrinter(), std::chrono::milliseconds(state.range(0)));
    for (auto _ : state) {
        TcpConnection c = ConnectWithTimeout(sockets, L"127.0.0.1", printer.port(), 0);
        bool ok = static_cast<bool>(c);
        for (int n : {0, 1, 3}) {
            ok = ok && sockets.send(c.socket(), escpos::kStatusRequest[n]).bytes == 3;
            std::uint8_t answer[kStatusAnswerBuffer];
            ok = ok && sockets.receive(c.socket(), answer).bytes == 1;
        }
        if (!ok) state.SkipWithError("plain exchange failed");
    }
}

void BM_ReadPrinterStatusOnLoopback(benchmark::State& state) {
    sim::SimMachine machine;
    Sockets& sockets = machine.platform().sockets;
    test::AnsweringPeer printer(sockets, readyPrinter(), std::chrono::milliseconds(state.range(0)));
    const PortOutput output{machine.platform().deviceIo, sockets,
                            [&printer](const std::wstring&, std::wstring& host, std::uint32_t& port) {
                                host = L"127.0.0.1";
                                port = printer.port();
                                return true;
                            }};
    PortEntry port;
    port.kind = PortKind::Network;
    port.name = L"IP_127.0.0.1";
    for (auto _ : state)
        if (ReadPrinterStatus(output, port, StatusQuery::EscPos) != PrinterState::Ready)
            state.SkipWithError("status read failed");
}

}  // namespace

}  // namespace pos

BENCHMARK(pos::BM_PlainBlockingStatusExchange)->Arg(0)->Arg(2)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(pos::BM_ReadPrinterStatusOnLoopback)->Arg(0)->Arg(2)->UseRealTime()->Unit(benchmark::kMicrosecond);

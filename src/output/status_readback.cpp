#include "output/status_readback.h"

#include "output/tcp_connection.h"
#include "output/test_documents.h"

namespace pos {
namespace {

using Outcome = StatusExchange::Outcome;

// A device path opened for reading and writing: each request is one timed
// write, each answer one timed read.
class DeviceLink final : public StatusLink {
public:
    DeviceLink(DeviceFile& file, PortKind kind) : file_(file), kind_(kind) {}

    StatusExchange exchange(std::span<const std::uint8_t> request, std::span<std::uint8_t> answer,
                            std::uint32_t limitMs) noexcept override {
        const DeviceWriteResult w = file_.write(request, deviceWriteLimitMs(kind_));
        if (w.error != err::kSuccess || w.written != request.size()) return {Outcome::Failed, 0};
        const DeviceReadResult r = file_.read(answer, limitMs);
        if (r.error != err::kSuccess || r.read == 0) return {Outcome::Silent, 0};
        return {Outcome::Answered, r.read < answer.size() ? r.read : answer.size()};
    }

private:
    DeviceFile& file_;
    PortKind kind_;
};

// A connected socket: each request is one send, each answer one receive
// with a time limit.
class SocketLink final : public StatusLink {
public:
    SocketLink(Sockets& sockets, SocketHandle socket) : sockets_(sockets), socket_(socket) {}

    StatusExchange exchange(std::span<const std::uint8_t> request, std::span<std::uint8_t> answer,
                            std::uint32_t limitMs) noexcept override {
        const SocketIoResult sent = sockets_.send(socket_, request);
        if (sent.error != 0 || sent.bytes != request.size()) return {Outcome::Failed, 0};
        // A reset or a close without a word is as good as silence.
        const SocketIoResult got = sockets_.receiveWithin(socket_, answer, limitMs);
        if (got.error != 0 || got.bytes == 0) return {Outcome::Silent, 0};
        return {Outcome::Answered, got.bytes < answer.size() ? got.bytes : answer.size()};
    }

private:
    Sockets& sockets_;
    SocketHandle socket_;
};

// An answer that came too late to an earlier question may still wait in
// the device; it must not be taken for the answer to this one.
void discardWaitingBytes(DeviceFile& file) noexcept {
    std::uint8_t stale[kStatusAnswerBuffer];
    for (int i = 0; i < 4; ++i) {
        const DeviceReadResult r = file.read(stale, 0);
        if (r.error != err::kSuccess || r.read == 0) return;
    }
}

PrinterState askDevice(DeviceIo& io, const std::wstring& path, PortKind kind, StatusQuery query,
                       std::uint32_t limitMs) noexcept {
    if (path.empty()) return PrinterState::RequestFailed;
    auto device = io.openForReadWrite(path);
    if (!device.ok() || !device.value) return PrinterState::RequestFailed;
    if (portKindInfo(kind).serialLine) {
        // Same line settings as the print; reads end at the first byte.
        ApplyDefaultCommState(io, path, *device.value);
        if (device.value->applySerialReadTimeout(limitMs) != err::kSuccess) return PrinterState::RequestFailed;
    }
    discardWaitingBytes(*device.value);
    DeviceLink link(*device.value, kind);
    return AskPrinterStatus(link, query, limitMs);
}

PrinterState askNetworkPrinter(const PortOutput& output, const PortEntry& port, StatusQuery query,
                               std::uint32_t limitMs) noexcept {
    // The print's connection ended with a half-close; the question takes a
    // connection of its own, to the address the port monitor gives now.
    std::wstring hostAddress;
    std::uint32_t portNumber = 0;
    if (output.readNetworkPortConfig) (void)output.readNetworkPortConfig(port.name, hostAddress, portNumber);
    TcpConnection connection =
        ConnectWithTimeout(output.sockets, hostAddress, static_cast<std::uint16_t>(portNumber), limitMs);
    if (!connection) return PrinterState::RequestFailed;
    SocketLink link(output.sockets, connection.socket());
    return AskPrinterStatus(link, query, limitMs);
}

}  // namespace

StatusQuery statusQueryOfModel(int modelId) noexcept {
    switch (modelId) {
    case kModelPos58:
    case kModelPos80: return StatusQuery::EscPos;
    case kModelLabel: return StatusQuery::Tspl;
    default: return StatusQuery::None;
    }
}

PrinterState ReadPrinterStatus(const PortOutput& output, const PortEntry& port, StatusQuery query,
                               std::uint32_t limitMs) noexcept {
    if (query == StatusQuery::None) return PrinterState::NotSupported;
    switch (portKindInfo(port.kind).status) {
    case PortStatusRoad::OneWay: return PrinterState::NoAnswerExpected;
    case PortStatusRoad::Device: {
        std::wstring path;
        try {
            path = devicePathOf(port);
        } catch (...) {
            return PrinterState::RequestFailed;
        }
        return askDevice(output.deviceIo, path, port.kind, query, limitMs);
    }
    case PortStatusRoad::Network: return askNetworkPrinter(output, port, query, limitMs);
    case PortStatusRoad::None: break;
    }
    return PrinterState::RequestFailed;
}

}  // namespace pos

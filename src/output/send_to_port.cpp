#include "base/text.h"
#include "base/trace.h"
#include "output/raw_output.h"
#include "output/tcp_connection.h"

namespace pos {
namespace {

bool sendOverNetwork(const PortOutput& output, const PortEntry& port, std::span<const std::uint8_t> bytes,
                     SendFailure* why) noexcept {
    // The port monitor is asked again for the address: the entry's own
    // fields may be older than the port's configuration.
    std::wstring hostAddress;
    std::uint32_t portNumber = 0;
    if (output.readNetworkPortConfig) (void)output.readNetworkPortConfig(port.name, hostAddress, portNumber);

    ConnectFailure failure = ConnectFailure::None;
    TcpConnection connection = ConnectWithTimeout(output.sockets, hostAddress, static_cast<std::uint16_t>(portNumber),
                                                  kNetworkSendTimeoutMs, &failure);
    if (!connection) {
        if (why && (failure == ConnectFailure::NameNotFound || failure == ConnectFailure::NameTimedOut)) {
            why->nameNotFound = failure == ConnectFailure::NameNotFound;
            why->nameTimedOut = failure == ConnectFailure::NameTimedOut;
            try {
                why->host = hostAddress;
            } catch (...) {
            }
        }
        return false;
    }

    // The whole buffer in one send; the printer's answer is never read.
    const auto failed = [why](SocketError e) {
        if (why) why->error = e;
        return false;
    };
    const SocketIoResult sent = output.sockets.send(connection.socket(), bytes);
    if (sent.error != 0) {
        trace(L"send failed with error: " + decimal(sent.error));
        return failed(sent.error);
    }
    // A send cut short by the time-out handed over only part of the buffer.
    if (sent.bytes != bytes.size()) {
        trace(L"send failed with error: " + decimal(wsa::kTimedOut));
        return failed(wsa::kTimedOut);
    }
    if (const SocketError e = output.sockets.shutdownSend(connection.socket()); e != 0) {
        trace(L"shutdown failed with error: " + decimal(e));
        return failed(e);
    }
    return true;
}

}  // namespace

bool SendToPort(const PortOutput& output, const PortEntry& port, std::span<const std::uint8_t> bytes,
                SendFailure* why) noexcept {
    switch (portKindInfo(port.kind).write) {
    case PortWrite::Device: {
        std::wstring path;
        try {
            path = devicePathOf(port);
        } catch (...) {
            return false;
        }
        return WriteDeviceBytes(output.deviceIo, path, port.kind, bytes, why ? &why->error : nullptr);
    }
    case PortWrite::Network: return sendOverNetwork(output, port, bytes, why);
    case PortWrite::None: break;
    }
    return false;  // the kind takes no raw output
}

}  // namespace pos

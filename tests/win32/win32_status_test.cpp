// Reading a printer's answer back through the real Windows layer, checked
// under Wine: the overlapped device read (a named pipe stands in for the
// printer's device path: it answers, stays silent, or answers too late and
// the pending read is cancelled), and the Winsock receive with a time limit
// against a printer on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "output/answering_peer.h"
#include "output/status_readback.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_api.h"

namespace pos {
namespace {

Platform& realPlatform() {
    static win32::Win32Platform platform;
    return platform.platform();
}

using Bytes = std::vector<std::uint8_t>;

// A printer behind a named pipe: reads each three-byte request and writes
// back the answer of `answer` (nothing for an empty one), after `pause`.
class PipePrinter {
public:
    PipePrinter(std::function<Bytes(const Bytes&)> answer, std::chrono::milliseconds pause)
        : path_(L"\\\\.\\pipe\\pos_status_" + std::to_wstring(::GetCurrentProcessId()) + L"_" +
                std::to_wstring(++counter_)),
          answer_(std::move(answer)), pause_(pause) {
        pipe_ = ::CreateNamedPipeW(path_.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
                                   1, 256, 256, 0, nullptr);
        if (pipe_ != INVALID_HANDLE_VALUE) thread_ = std::thread([this] { serve(); });
    }
    ~PipePrinter() {
        if (thread_.joinable()) thread_.join();
        if (pipe_ != INVALID_HANDLE_VALUE) ::CloseHandle(pipe_);
    }
    [[nodiscard]] bool ready() const { return pipe_ != INVALID_HANDLE_VALUE; }
    [[nodiscard]] const std::wstring& path() const { return path_; }
    [[nodiscard]] std::vector<Bytes> requests() const { return requests_; }

private:
    void serve() {
        if (!::ConnectNamedPipe(pipe_, nullptr) && ::GetLastError() != ERROR_PIPE_CONNECTED) return;
        for (;;) {
            Bytes request(3);
            DWORD got = 0;
            // Ends when the client closes its side.
            if (!::ReadFile(pipe_, request.data(), 3, &got, nullptr) || got != 3) break;
            requests_.push_back(request);
            const Bytes answer = answer_(request);
            if (answer.empty()) continue;
            std::this_thread::sleep_for(pause_);
            DWORD written = 0;
            if (!::WriteFile(pipe_, answer.data(), static_cast<DWORD>(answer.size()), &written, nullptr)) break;
        }
        ::DisconnectNamedPipe(pipe_);
    }

    static inline int counter_ = 0;
    std::wstring path_;
    std::function<Bytes(const Bytes&)> answer_;
    std::chrono::milliseconds pause_;
    HANDLE pipe_ = INVALID_HANDLE_VALUE;
    std::vector<Bytes> requests_;
    std::thread thread_;
};

PrinterState askPipe(const std::function<Bytes(const Bytes&)>& answer, std::chrono::milliseconds pause,
                     StatusQuery query, std::uint32_t limitMs, std::chrono::milliseconds* took = nullptr) {
    PipePrinter printer(answer, pause);
    EXPECT_TRUE(printer.ready());
    Platform& p = realPlatform();
    const PortOutput output{p.deviceIo, p.sockets, {}};
    PortEntry port;
    port.kind = PortKind::Usb;
    port.address = printer.path();
    const auto start = std::chrono::steady_clock::now();
    const PrinterState state = ReadPrinterStatus(output, port, query, limitMs);
    if (took) *took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return state;
}

TEST(Win32StatusTest, OverlappedDeviceReadHearsTheAnswerOrCancelsWhenTheLimitPasses) {
    const auto ready = [](const Bytes& r) { return r[0] == 0x10 ? Bytes{0x12} : Bytes{}; };
    EXPECT_EQ(askPipe(ready, {}, StatusQuery::EscPos, 2000), PrinterState::Ready);
    EXPECT_EQ(askPipe([](const Bytes&) { return Bytes{0x04}; }, {}, StatusQuery::Tspl, 2000), PrinterState::PaperEnd);
    EXPECT_EQ(askPipe([](const Bytes&) { return Bytes{0xE0, 0x00}; }, {}, StatusQuery::Tspl, 2000),
              PrinterState::InvalidAnswer);

    // Silent, and too late: the pending read is cancelled at the limit and
    // waited for, so the call returns soon after it.
    std::chrono::milliseconds took{};
    EXPECT_EQ(askPipe([](const Bytes&) { return Bytes{}; }, {}, StatusQuery::Tspl, 300, &took), PrinterState::NoAnswer);
    EXPECT_GE(took.count(), 250);
    EXPECT_LT(took.count(), 1500);
    EXPECT_EQ(askPipe([](const Bytes&) { return Bytes{0x00}; }, std::chrono::milliseconds(800), StatusQuery::Tspl, 300,
                      &took),
              PrinterState::NoAnswer);
    EXPECT_LT(took.count(), 1500);

    // A path that does not open is a request that could not be sent.
    const PortOutput output{realPlatform().deviceIo, realPlatform().sockets, {}};
    PortEntry absent;
    absent.kind = PortKind::Usb;
    absent.address = L"\\\\.\\pipe\\pos_status_absent";
    EXPECT_EQ(ReadPrinterStatus(output, absent, StatusQuery::EscPos), PrinterState::RequestFailed);
}

TEST(Win32StatusTest, WinsockReceiveWithATimeLimitOnLoopback) {
    Platform& p = realPlatform();
    const auto ask = [&p](test::AnsweringPeer::AnswerFn answer, std::uint32_t limitMs) {
        test::AnsweringPeer printer(p.sockets, std::move(answer));
        EXPECT_TRUE(printer.listening());
        const PortOutput output{p.deviceIo, p.sockets,
                                [&printer](const std::wstring&, std::wstring& host, std::uint32_t& port) {
                                    host = L"127.0.0.1";
                                    port = printer.port();
                                    return true;
                                }};
        PortEntry port;
        port.kind = PortKind::Network;
        port.name = L"IP_127.0.0.1";
        return ReadPrinterStatus(output, port, StatusQuery::EscPos, limitMs);
    };
    EXPECT_EQ(ask([](const test::AnsweringPeer::Request& r) { return r[2] == 1 ? Bytes{0x1A} : Bytes{0x16}; }, 2000),
              PrinterState::CoverOpen);
    EXPECT_EQ(ask([](const test::AnsweringPeer::Request&) { return Bytes{}; }, 200), PrinterState::NoAnswer);

    // The receive itself: WSAETIMEDOUT when nothing comes within the limit.
    test::AnsweringPeer silent(p.sockets, [](const test::AnsweringPeer::Request&) { return Bytes{}; });
    ASSERT_EQ(p.sockets.startup(), 0);
    const SocketHandle s = p.sockets.openTcp();
    ASSERT_NE(s, kInvalidSocket);
    EXPECT_EQ(p.sockets.connect(s, *p.sockets.parseIpv4(L"127.0.0.1"), silent.port()), 0);
    std::uint8_t buffer[4];
    EXPECT_EQ(p.sockets.receiveWithin(s, buffer, 100).error, wsa::kTimedOut);
    p.sockets.close(s);
    p.sockets.cleanup();
}

}  // namespace
}  // namespace pos

// The printer's answer read back on every road after a test print: USB and
// serial devices of a simulated machine (answers, late answers, silence and
// garbage on the virtual clock), Bluetooth serial ports as serial, the
// one-way parallel port, and network printers on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "output/answering_peer.h"
#include "output/loopback_peer.h"
#include "output/status_readback.h"
#include "platform/sim/scenario_file.h"
#include "platform/sim/sim_machine.h"

namespace pos {
namespace {

using S = PrinterState;
using Bytes = std::vector<std::uint8_t>;

const char* kScenario = R"(<machine>
  <ports>
    <device path="\\?\usb#ready"/>
    <device path="\\?\usb#cover" status="cover-open"/>
    <device path="\\?\usb#slow" status="paper-near-end" answerdelay="1900"/>
    <device path="\\?\usb#late" answerdelay="2100"/>
    <device path="\\?\usb#silent" status="silent"/>
    <device path="\\?\usb#garbage" status="garbage"/>
    <device path="\\?\usb#stalled" stall="true"/>
    <device path="\\?\usb#refuses" openerror="5"/>
    <device path="\\.\COM3" status="paper-end"/>
    <device path="\\.\COM4" status="offline" answerdelay="2500"/>
    <device path="\\.\COM5" status="silent"/>
    <device path="\\.\COM6" status="garbage"/>
    <device path="\\.\COM7" status="cover-open"/>
    <device path="LPT1:"/>
    <commconfig name="COM3" baud="19200" bytesize="8" parity="0" stopbits="0" flags="0x1"/>
  </ports>
</machine>)";

PortEntry entry(PortKind kind, const std::wstring& address) {
    PortEntry p;
    p.kind = kind;
    p.name = address;
    p.address = address;
    return p;
}

class StatusReadbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::wstring error;
        ASSERT_TRUE(sim::loadScenario(machine, kScenario, ".", error)) << wideToUtf8(error);
    }
    PortOutput output() { return PortOutput{machine.platform().deviceIo, machine.platform().sockets, {}}; }
    const sim::SimRawDevice& device(const std::wstring& path) { return *machine.deviceIo.find(path); }

    sim::SimMachine machine;
};

TEST_F(StatusReadbackTest, DeviceRoadsReadTheAnswerWithinTwoSecondsOfVirtualTime) {
    const struct {
        PortKind kind;
        const wchar_t* address;
        const wchar_t* path;
        StatusQuery query;
        S state;
        std::uint32_t waited;  // virtual milliseconds the reads took (each answer is late alike)
    } cases[] = {
        {PortKind::Usb, L"\\\\?\\usb#ready", nullptr, StatusQuery::EscPos, S::Ready, 0},
        {PortKind::Usb, L"\\\\?\\usb#cover", nullptr, StatusQuery::EscPos, S::CoverOpen, 0},
        {PortKind::Usb, L"\\\\?\\usb#cover", nullptr, StatusQuery::Tspl, S::HeadOpen, 0},
        {PortKind::Usb, L"\\\\?\\usb#slow", nullptr, StatusQuery::EscPos, S::PaperNearEnd, 3 * 1900},
        {PortKind::Usb, L"\\\\?\\usb#late", nullptr, StatusQuery::EscPos, S::NoAnswer, 2000},
        {PortKind::Usb, L"\\\\?\\usb#silent", nullptr, StatusQuery::Tspl, S::NoAnswer, 2000},
        {PortKind::Usb, L"\\\\?\\usb#garbage", nullptr, StatusQuery::EscPos, S::InvalidAnswer, 0},
        {PortKind::Usb, L"\\\\?\\usb#garbage", nullptr, StatusQuery::Tspl, S::InvalidAnswer, 0},
        {PortKind::Usb, L"\\\\?\\usb#refuses", nullptr, StatusQuery::EscPos, S::RequestFailed, 0},
        {PortKind::Serial, L"COM3:", L"\\\\.\\COM3", StatusQuery::EscPos, S::PaperEnd, 0},
        {PortKind::Serial, L"COM4:", L"\\\\.\\COM4", StatusQuery::EscPos, S::NoAnswer, 2000},
        {PortKind::Serial, L"COM5", L"\\\\.\\COM5", StatusQuery::EscPos, S::NoAnswer, 2000},
        {PortKind::Serial, L"COM6:", L"\\\\.\\COM6", StatusQuery::Tspl, S::InvalidAnswer, 0},
        {PortKind::Bluetooth, L"COM7:", L"\\\\.\\COM7", StatusQuery::EscPos, S::CoverOpen, 0},
        {PortKind::Bluetooth, L"COM7:", L"\\\\.\\COM7", StatusQuery::Tspl, S::HeadOpen, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.address) + " " + std::string(stateName(c.state)));
        const std::uint32_t before = machine.clock.tick;
        EXPECT_EQ(ReadPrinterStatus(output(), entry(c.kind, c.address), c.query), c.state);
        EXPECT_EQ(machine.clock.tick - before, c.waited);
        if (c.path) {
            // Serial and Bluetooth ports read with a two-second read time-out.
            EXPECT_EQ(device(c.path).readTimeoutMs, std::optional<std::uint32_t>(2000));
            EXPECT_EQ(device(c.path).readWriteOpens, device(c.path).opens);
        }
    }
    // What the printers were asked: DLE EOT 1, 2 and 4 of a receipt printer;
    // ESC ! ? of a label printer.
    EXPECT_EQ(device(L"\\\\?\\usb#ready").received, (Bytes{0x10, 0x04, 0x01, 0x10, 0x04, 0x02, 0x10, 0x04, 0x04}));
    EXPECT_EQ(device(L"\\\\?\\usb#ready").answered, (Bytes{0x12, 0x12, 0x12}));
    EXPECT_EQ(device(L"\\\\?\\usb#silent").received, (Bytes{0x1B, 0x21, 0x3F}));
    // The serial port gets its default configuration, as for the print.
    ASSERT_TRUE(device(L"\\\\.\\COM3").appliedConfig.has_value());
    EXPECT_EQ(device(L"\\\\.\\COM3").appliedConfig->baudRate, 19200u);
    for (std::uint32_t limit : machine.deviceIo.readLimits) EXPECT_LE(limit, 2000u);
}

TEST_F(StatusReadbackTest, AnswerThatCameTooLateIsNotTakenForTheNextOne) {
    const PortEntry late = entry(PortKind::Usb, L"\\\\?\\usb#late");
    EXPECT_EQ(ReadPrinterStatus(output(), late, StatusQuery::EscPos), S::NoAnswer);
    // The late answer arrives while the user reads the box; then the
    // printer answers at once.
    machine.clock.tick += 1000;
    machine.deviceIo.find(L"\\\\?\\usb#late")->answers.delayMs = 0;
    EXPECT_EQ(ReadPrinterStatus(output(), late, StatusQuery::EscPos), S::Ready);
}

TEST_F(StatusReadbackTest, StalledDeviceAndParallelPortAreNotCalledAnswers) {
    // The stalled device takes no request: after its write limit it counts
    // as a request that could not be sent.
    const std::uint32_t before = machine.clock.tick;
    EXPECT_EQ(ReadPrinterStatus(output(), entry(PortKind::Usb, L"\\\\?\\usb#stalled"), StatusQuery::EscPos),
              S::RequestFailed);
    EXPECT_EQ(machine.clock.tick - before, 1000u);

    // A parallel port is one-way: nothing is opened or asked.
    EXPECT_EQ(ReadPrinterStatus(output(), entry(PortKind::Parallel, L"LPT1:"), StatusQuery::EscPos),
              S::NoAnswerExpected);
    EXPECT_EQ(device(L"LPT1:").opens, 0);
    // A model without a status request opens nothing either.
    EXPECT_EQ(ReadPrinterStatus(output(), entry(PortKind::Usb, L"\\\\?\\usb#ready"), StatusQuery::None),
              S::NotSupported);
    EXPECT_EQ(device(L"\\\\?\\usb#ready").opens, 0);
    EXPECT_EQ(ReadPrinterStatus(output(), entry(PortKind::Custom, L"nul"), StatusQuery::EscPos), S::RequestFailed);
}

// The network road against a printer on 127.0.0.1 that answers DLE EOT 1
// with the byte chosen, the other requests with "no condition".
PrinterState askNetworkPrinter(Platform& platform, std::optional<Bytes> firstAnswer,
                               std::chrono::milliseconds pause = {}, std::uint32_t limitMs = 2000) {
    test::AnsweringPeer printer(
        platform.sockets,
        [&](const test::AnsweringPeer::Request& r) {
            if (r[0] != 0x10 || r[1] != 0x04) return Bytes{};
            if (r[2] == 1) return firstAnswer.value_or(Bytes{});
            return Bytes{0x12};
        },
        pause);
    EXPECT_TRUE(printer.listening());
    const PortOutput out{platform.deviceIo, platform.sockets,
                         [&printer](const std::wstring& name, std::wstring& host, std::uint32_t& port) {
                             EXPECT_EQ(name, L"IP_127.0.0.1");
                             host = L"127.0.0.1";
                             port = printer.port();
                             return true;
                         }};
    PortEntry port;
    port.kind = PortKind::Network;
    port.name = L"IP_127.0.0.1";
    return ReadPrinterStatus(out, port, StatusQuery::EscPos, limitMs);
}

TEST_F(StatusReadbackTest, NetworkPrinterOnLoopbackIsAskedOverAConnectionOfItsOwn) {
    Platform& p = machine.platform();
    EXPECT_EQ(askNetworkPrinter(p, Bytes{0x12}), S::Ready);
    EXPECT_EQ(askNetworkPrinter(p, Bytes{0x1A}), S::Offline);
    EXPECT_EQ(askNetworkPrinter(p, Bytes{0xFF}), S::InvalidAnswer);
    EXPECT_EQ(askNetworkPrinter(p, Bytes{0x12, 0x10, 0x04}), S::InvalidAnswer);
    EXPECT_EQ(askNetworkPrinter(p, Bytes{0x12}, std::chrono::milliseconds(100)), S::Ready);
    // Silent, and an answer after the limit (short limits keep the test quick).
    EXPECT_EQ(askNetworkPrinter(p, std::nullopt, {}, 200), S::NoAnswer);
    EXPECT_EQ(askNetworkPrinter(p, Bytes{0x12}, std::chrono::milliseconds(600), 200), S::NoAnswer);
}

TEST_F(StatusReadbackTest, NetworkPrinterThatCannotBeReachedIsARequestThatFailed) {
    Sockets& sockets = machine.platform().sockets;
    const std::uint16_t refused = test::refusedLoopbackPort(sockets);
    const PortOutput out{machine.platform().deviceIo, sockets,
                         [refused](const std::wstring&, std::wstring& host, std::uint32_t& port) {
                             host = L"127.0.0.1";
                             port = refused;
                             return true;
                         }};
    PortEntry port;
    port.kind = PortKind::Network;
    port.name = L"IP_127.0.0.1";
    EXPECT_EQ(ReadPrinterStatus(out, port, StatusQuery::Tspl), S::RequestFailed);
}

}  // namespace
}  // namespace pos

/*
 * Tests the Bluetooth pairing job against a simulated machine that holds one printer needing the
 * default PIN and offering COM5. A run pairs first, then starts the serial port service, then
 * looks up the port, writing one progress line per step. The service call and the port look-up are
 * each retried every 250 ms, up to 41 attempts. The virtual clock adds up the sleeps so waits are
 * checked without real time. A success stores the port and closes the progress once; a failure or
 * `job.closing` leaves it open and ends the run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>

#include "devices/bluetooth_pairing.h"
#include "ports/bluetooth_port_lookup.h"
#include "devices/bluetooth_settings.h"
#include "devices/bluetooth_test_support.h"
#include "platform/sim/sim_bluetooth_ports.h"

namespace pos {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::wstring kStart = L"Start pairing Bluetooth,PIN:8767";
const std::wstring kPaired = L"Bluetooth pairing successful";
const std::wstring kChecking = L"Checking the Bluetooth serial port service...";
const std::wstring kServiceOn = L"Bluetooth serial port service started";
const std::wstring kServiceFail = L"Failed to start the Bluetooth serial port service";
const std::wstring kPortFail = L"Failed to get the Bluetooth serial port";

// `machine` and `app` come from `test::BluetoothFixture`; each test starts from one fresh printer
// and one job built here.
class BluetoothPairingTest : public ::testing::Test, protected test::BluetoothFixture {
protected:
    // The printer and the job get the same default PIN, so pairing succeeds unless a test changes
    // either side.
    BluetoothPairingTest() {
        auto printer = test::btDevice(L"RPP02N", test::kPrinterAddress, 0x40680);
        printer.pin = std::wstring(kDefaultBluetoothPin);
        printer.comPort = L"COM5";
        machine.bluetooth.devices.push_back(printer);
        job.pin = std::wstring(kDefaultBluetoothPin);
        job.device = printer.info;
        job.progress = progress;
        // Each look-up records the address it was given before asking the simulation, so tests can
        // count attempts and see the address format. Several tests swap this lambda to close the
        // popup mid-wait.
        job.findSerialPort = [this](std::wstring_view address, std::wstring& port) {
            lookups.emplace_back(address);
            return sim::simBluetoothPortLookup(machine, address, port);
        };
    }

    // This is the printer pushed in the constructor; no test adds devices, so index 0 stays valid.
    sim::SimBluetoothDevice& printer() { return machine.bluetooth.devices[0]; }
    std::uint64_t slept() const { return machine.clock.sleptMilliseconds; }
    // Runs the whole job on the test thread; only the last test uses the job runner.
    void run() { RunBluetoothPairing(app.pairingServices(), job); }

    std::shared_ptr<test::RecordingProgress> progress = std::make_shared<test::RecordingProgress>();
    BluetoothPairingJob job;
    std::vector<std::wstring> lookups;
};

TEST_F(BluetoothPairingTest, PairsStartsTheServiceAndHandsOnThePort) {
    run();
    EXPECT_THAT(progress->lines(), ElementsAre(kStart, kPaired, kChecking, kServiceOn,
                                               L"The read serial port is:COM5"));
    EXPECT_EQ(job.serialPort, L"COM5");
    EXPECT_EQ(progress->port(), L"COM5");
    EXPECT_EQ(progress->closes(), 1);
    EXPECT_THAT(machine.bluetooth.pinsUsed, ElementsAre(L"8767"));
    EXPECT_TRUE(printer().serviceEnabled);
    // The address reaches the look-up as bare hex digits.
    EXPECT_THAT(lookups, ElementsAre(L"001B105A3C0F"));  // no separators
    // Nothing was retried, so no sleep was taken.
    EXPECT_EQ(slept(), 0u);
}

TEST_F(BluetoothPairingTest, AnAlreadyPairedPrinterIsAcceptedWhateverThePin) {
    printer().info.authenticated = true;
    std::wstring error = L"stale";
    EXPECT_TRUE(PairBluetoothPrinter(app.pairingServices(), job.device, L"", error));
    EXPECT_TRUE(PairBluetoothPrinter(app.pairingServices(), job.device, L"0000", error));
    EXPECT_THAT(error, IsEmpty());
}

// Paired in an earlier run: authentication answers 259 and the service,
// already on, 87. Both count at once; nothing is retried.
TEST_F(BluetoothPairingTest, APrinterPairedInAnEarlierRunGoesStraightToItsPort) {
    printer().info.authenticated = true;
    printer().serviceEnabled = true;
    run();
    EXPECT_THAT(progress->lines(), ElementsAre(kStart, kPaired, kChecking, kServiceOn,
                                               L"The read serial port is:COM5"));
    EXPECT_EQ(machine.bluetooth.serviceCalls, 1);
    EXPECT_EQ(slept(), 0u);
    EXPECT_EQ(job.serialPort, L"COM5");
}

// The failure line carries the system text for 1244, then CRLF, then the code in parentheses and a
// newline. No service call follows a failed pairing.
TEST_F(BluetoothPairingTest, AWrongPinIsReportedWithTheSystemTextAndCode) {
    job.pin = L"1234";
    run();
    EXPECT_THAT(progress->lines(),
                ElementsAre(L"Start pairing Bluetooth,PIN:1234",
                            L"Bluetooth pairing failed:The operation being requested was not performed because the "
                            L"user has not been authenticated.\r\n(1244)\n"));
    EXPECT_THAT(job.serialPort, IsEmpty());
    EXPECT_EQ(progress->closes(), 0);  // stays open for the user to read
    EXPECT_EQ(machine.bluetooth.serviceCalls, 0);
}

// The printer's PIN is set to the first 16 characters, so a PIN cut short would pair and an empty
// `pinsUsed` proves nothing was sent.
TEST_F(BluetoothPairingTest, APinTooLongToHandOverWholeIsRefusedNotShortened) {
    const std::wstring seventeen(17, L'7');
    job.pin = seventeen;
    printer().pin = seventeen.substr(0, 16);  // what a silent cut would have paired with
    run();
    EXPECT_THAT(progress->lines(), ElementsAre(L"Start pairing Bluetooth,PIN:" + seventeen,
                                               L"Bluetooth pairing failed:Incorrect PIN"));
    EXPECT_THAT(machine.bluetooth.pinsUsed, IsEmpty());
    EXPECT_THAT(job.serialPort, IsEmpty());

    // Sixteen is the most that goes through.
    std::wstring error;
    EXPECT_TRUE(PairBluetoothPrinter(app.pairingServices(), job.device, seventeen.substr(0, 16), error));
    EXPECT_THAT(machine.bluetooth.pinsUsed, ElementsAre(seventeen.substr(0, 16)));
    // Length alone decides here: 17 characters are refused even though all are digits.
    EXPECT_FALSE(IsUsableBluetoothPin(std::wstring(16, L'1') + L"2"));
}

// With the service call absent, the run skips the call yet still reports the service as started,
// whether or not the library is present.
TEST_F(BluetoothPairingTest, WithoutTheServiceCallItGoesStraightToThePortLookup) {
    for (bool libraryPresent : {true, false}) {
        SCOPED_TRACE(libraryPresent);
        // State is reset at the end of each pass because the fixture carries over between the two
        // iterations.
        machine.bluetooth.setServiceStateExists = false;
        // The pairing itself needs the library; the service look-up runs
        // separately, so take it away only after authentication.
        progress->onLine = [&](const std::wstring& line) {
            if (line == kChecking) machine.bluetooth.libraryPresent = libraryPresent;
        };
        printer().info.authenticated = true;
        run();
        EXPECT_EQ(machine.bluetooth.serviceCalls, 0);
        EXPECT_EQ(progress->lines().at(3), kServiceOn);
        EXPECT_EQ(job.serialPort, L"COM5");
        EXPECT_EQ(slept(), 0u);
        machine.bluetooth.libraryPresent = true;
        progress = std::make_shared<test::RecordingProgress>();
        job.progress = progress;
    }
}

// One sleep follows each failed answer. For example {3, 0, 750}: three failures plus the success
// make four calls and 3 × 250 = 750 ms. {40, 87, 10000}: the 41st call answers 87, which counts as
// started after 40 × 250 ms, the most failures that still reach the port.
TEST_F(BluetoothPairingTest, ServiceAnswersThatCountAsStarted) {
    // 87 counts as started at once; a failing answer is retried every 250 ms.
    struct Case {
        int failures;
        Win32Error result;
        std::uint64_t slept;
    } const cases[] = {{0, 0, 0}, {0, 87, 0}, {3, 0, 750}, {40, 87, 10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        machine.bluetooth.serviceCalls = 0;
        machine.bluetooth.serviceFailures = c.failures;
        machine.bluetooth.serviceResult = c.result;
        machine.clock.sleptMilliseconds = 0;
        job.serialPort.clear();
        run();
        EXPECT_EQ(machine.bluetooth.serviceCalls, c.failures + 1);
        EXPECT_EQ(slept(), c.slept);
        EXPECT_EQ(job.serialPort, L"COM5");
    }
}

// `serviceFailures = -1` never succeeds. A sleep also follows the 41st failed call, so 10250 ms
// pass, and no port look-up is tried.
TEST_F(BluetoothPairingTest, TheServiceIsGivenUpAfter41AttemptsInVirtualTime) {
    machine.bluetooth.serviceFailures = -1;
    run();
    EXPECT_EQ(machine.bluetooth.serviceCalls, 41);
    EXPECT_EQ(slept(), 41u * 250u);
    EXPECT_THAT(progress->lines(), ElementsAre(kStart, kPaired, kChecking, kServiceFail));
    EXPECT_THAT(lookups, IsEmpty());
    EXPECT_THAT(job.serialPort, IsEmpty());
    EXPECT_EQ(progress->closes(), 0);
}

TEST_F(BluetoothPairingTest, ThePortIsAwaitedAndGivenUpAfter41Attempts) {
    // Five empty look-ups with a sleep after each: 5 × 250 = 1250 ms before the sixth finds COM5.
    printer().portAfterLookups = 5;  // appears on the sixth look-up
    run();
    EXPECT_EQ(lookups.size(), 6u);
    EXPECT_EQ(slept(), 5u * 250u);
    EXPECT_EQ(job.serialPort, L"COM5");

    // A device for which no port ever comes.
    printer().comPort.clear();
    lookups.clear();
    machine.clock.sleptMilliseconds = 0;
    job.serialPort.clear();
    progress = std::make_shared<test::RecordingProgress>();
    job.progress = progress;
    run();
    EXPECT_EQ(lookups.size(), 41u);
    EXPECT_EQ(slept(), 41u * 250u);
    EXPECT_THAT(progress->lines(), ElementsAre(kStart, kPaired, kChecking, kServiceOn, kPortFail));
    EXPECT_THAT(job.serialPort, IsEmpty());
    EXPECT_EQ(progress->closes(), 0);
}

// `closing` is set when the checking line appears. The one failed service call is followed by a
// single 250 ms sleep, after which the job stops without another line.
TEST_F(BluetoothPairingTest, ClosingDuringASleepEndsTheThreadWithNoFurtherLine) {
    // While waiting for the service.
    machine.bluetooth.serviceFailures = -1;
    progress->onLine = [&](const std::wstring& line) {
        if (line == kChecking) job.closing = true;
    };
    run();
    EXPECT_EQ(machine.bluetooth.serviceCalls, 1);
    EXPECT_EQ(slept(), 250u);
    EXPECT_THAT(progress->lines(), ElementsAre(kStart, kPaired, kChecking));

    // While waiting for the port.
    job.closing = false;
    progress = std::make_shared<test::RecordingProgress>();
    job.progress = progress;
    machine.bluetooth.serviceFailures = 0;
    machine.clock.sleptMilliseconds = 0;
    printer().portAfterLookups = 10;
    // `closing` turns true as the third look-up starts. That look-up still runs and its sleep is
    // still taken, so three look-ups and 750 ms are counted before the job stops.
    job.findSerialPort = [&](std::wstring_view address, std::wstring& port) {
        if (lookups.size() == 2) job.closing = true;  // the user closes the popup
        lookups.emplace_back(address);
        return sim::simBluetoothPortLookup(machine, address, port);
    };
    run();
    EXPECT_EQ(lookups.size(), 3u);
    EXPECT_EQ(slept(), 3u * 250u);
    EXPECT_THAT(progress->lines(), ElementsAre(kStart, kPaired, kChecking, kServiceOn));
    EXPECT_THAT(job.serialPort, IsEmpty());
    EXPECT_EQ(progress->closes(), 0);
}

// The port arrives in the same call that sets `closing`, so it is neither stored in the job nor
// handed to the progress.
TEST_F(BluetoothPairingTest, APortFoundAsTheUserClosesIsNotHandedOn) {
    job.findSerialPort = [&](std::wstring_view, std::wstring& port) {
        job.closing = true;
        port = L"COM5";
        return true;
    };
    run();
    EXPECT_THAT(job.serialPort, IsEmpty());
    EXPECT_THAT(progress->port(), IsEmpty());
    EXPECT_EQ(progress->closes(), 0);
}

// The job is shared between the test and the runner thread. `ClosingProgress` forwards lines and
// the port to the recorder and fulfils a promise on close, and the test waits on that promise for
// up to ten seconds.
TEST_F(BluetoothPairingTest, RunsOnItsOwnThreadAndOutlivesNothingItUses) {
    auto shared = std::make_shared<BluetoothPairingJob>();
    shared->pin = job.pin;
    shared->device = job.device;
    shared->progress = progress;
    std::promise<void> closed;
    auto closedFuture = closed.get_future();
    struct ClosingProgress final : PairingProgress {
        std::shared_ptr<test::RecordingProgress> inner;
        std::promise<void>* closed;
        void addInfoLine(const std::wstring& t) override { inner->addInfoLine(t); }
        void storePort(const std::wstring& p) override { inner->storePort(p); }
        void close() override { closed->set_value(); }
    };
    auto closing = std::make_shared<ClosingProgress>();
    closing->inner = progress;
    closing->closed = &closed;
    shared->progress = closing;
    shared->findSerialPort = job.findSerialPort;
    // `kNoJob` would mean the runner did not start the job.
    ASSERT_NE(StartBluetoothPairing(app.jobs, app.pairingServices(), shared), JobRunner::kNoJob);
    shared.reset();  // the popup may go first; the thread keeps the job
    ASSERT_EQ(closedFuture.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(progress->port(), L"COM5");
}

TEST_F(BluetoothPairingTest, FindsThePortTheSystemCreatesInTheDeviceTree) {
    // The system look-up reads the simulated device setup. `noteBluetoothPortLookup` counts each
    // call so the port shows only on the third.
    printer().portAfterLookups = 2;
    job.findSerialPort = [this, lookup = systemSerialPortLookup(machine.platform().deviceSetup)](
                             std::wstring_view address, std::wstring& port) {
        lookups.emplace_back(address);
        sim::noteBluetoothPortLookup(machine, address);
        return lookup(address, port);
    };
    run();
    EXPECT_EQ(lookups.size(), 3u);
    EXPECT_EQ(job.serialPort, L"COM5");
    // The settings form of the port carries a trailing colon.
    EXPECT_EQ(BluetoothPortForSettings(progress->port()), L"COM5:");
}

// The colon is added only when missing; an empty port stays empty.
TEST(BluetoothPortForSettingsTest, AddsOneColon) {
    EXPECT_EQ(BluetoothPortForSettings(L"COM5"), L"COM5:");
    EXPECT_EQ(BluetoothPortForSettings(L"COM5:"), L"COM5:");
    EXPECT_EQ(BluetoothPortForSettings(L"COM12"), L"COM12:");
    EXPECT_EQ(BluetoothPortForSettings(L""), L"");
}

}  // namespace
}  // namespace pos

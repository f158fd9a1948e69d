/*
 * Tests the search for Bluetooth printers against the simulated machine that BluetoothFixture
 * builds. Each test first puts devices into machine.bluetooth.devices and queued failures into
 * machine.faults, then calls the search through the platform's Bluetooth interface. A search is
 * begun and run in two steps. BeginBluetoothSearch sets searchRunning on a BluetoothDiscovery,
 * empties its device list and hands back a generation. RunBluetoothSearch stores its results and
 * calls the notifier only if that generation is still current, the flag is still set and its stop
 * token has not fired. The last test checks how a 48-bit address is written as text.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "devices/bluetooth_address.h"
#include "devices/bluetooth_search.h"
#include "devices/bluetooth_test_support.h"

namespace pos {
namespace {

using test::btDevice;

// Combines gtest with the shared Bluetooth fixture, so each test starts with a fresh simulated
// machine that has one radio and the Bluetooth library present.
class BluetoothSearchTest : public ::testing::Test, protected test::BluetoothFixture {
protected:
    // Every search goes through the platform object, so changes made to machine.bluetooth during a
    // test are seen by the next call.
    Bluetooth& bluetooth() { return machine.platform().bluetooth; }
};

// The adapter check fails when there is no radio, when the library is absent, or when the radio
// lookup fails. Each condition is restored before the next one is tried.
TEST_F(BluetoothSearchTest, AdapterCheckNeedsARadioAndTheBluetoothLibrary) {
    EXPECT_TRUE(HasBluetoothAdapter(bluetooth()));
    machine.bluetooth.radios = 0;
    EXPECT_FALSE(HasBluetoothAdapter(bluetooth()));
    machine.bluetooth.radios = 1;
    machine.bluetooth.libraryPresent = false;
    EXPECT_FALSE(HasBluetoothAdapter(bluetooth()));
    machine.bluetooth.libraryPresent = true;
    // The queued fault makes exactly one radio lookup fail. The check right after it succeeds
    // again, which shows the fault is used up.
    machine.faults.add({L"BluetoothFindFirstRadio", L"", 5, 1, 0});
    EXPECT_FALSE(HasBluetoothAdapter(bluetooth()));
    EXPECT_TRUE(HasBluetoothAdapter(bluetooth()));
}

// Only two devices pass the filter: RPP02N with class 0x40680 and MLP-80 with class 0x1F1F. The
// device with an empty name is dropped even though its class matches, and classes 0x40620,
// 0x240680, 0x5A020C and 0x1F1E are all dropped.
TEST_F(BluetoothSearchTest, ListsNamedPrintersOnlyAndPassesOverEveryOtherDevice) {
    auto& devices = machine.bluetooth.devices;
    devices.push_back(btDevice(L"RPP02N", test::kPrinterAddress, 0x40680));
    devices.push_back(btDevice(L"", 0x001B105A3C10, 0x40680));            // printer without a name
    devices.push_back(btDevice(L"Scanner", 0x001B105A3C11, 0x40620));     // another imaging device
    devices.push_back(btDevice(L"Printer+Audio", 0x001B105A3C12, 0x240680));  // a further service class
    devices.push_back(btDevice(L"Phone", 0x001B105A3C13, 0x5A020C));
    devices.push_back(btDevice(L"MLP-80", 0xA4C138000001, 0x1F1F));
    devices.push_back(btDevice(L"Almost", 0xA4C138000002, 0x1F1E));

    // The results keep the order in which the devices were added, so index 0 is RPP02N and index 1
    // is MLP-80.
    const auto found = SearchBluetoothPrinters(bluetooth());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, L"RPP02N");
    EXPECT_EQ(found[0].address, test::kPrinterAddress);
    EXPECT_EQ(found[1].name, L"MLP-80");

    // Every kind of device, with a fresh inquiry of 7 x 1.28 s.
    ASSERT_TRUE(machine.bluetooth.lastSearch);
    // lastSearch records the parameters the search passed to the platform, so the test can check
    // that it asked for every kind of device.
    const BluetoothSearchParams& p = *machine.bluetooth.lastSearch;
    EXPECT_TRUE(p.returnAuthenticated && p.returnRemembered && p.returnUnknown && p.returnConnected &&
                p.issueInquiry);
    EXPECT_EQ(p.timeoutMultiplier, 7);
}

// Device names are stripped of escape, bidi and line-break characters before they are shown to a
// person.
TEST_F(BluetoothSearchTest, ADevicesNameKeepsOnlyWhatAPersonCanRead) {
    auto& devices = machine.bluetooth.devices;
    // A worked trace: ESC is dropped and "[2J" is kept. U+202E and U+2066 are dropped, and CR and
    // LF each become a space, which gives "[2JRPP02N  COM3".
    devices.push_back(btDevice(L"\x1B[2J\u202ERPP02N\u2066\r\nCOM3", test::kPrinterAddress, 0x40680));
    // Nothing readable is left after stripping, so the device is treated as having no name and is
    // left out of the results.
    devices.push_back(btDevice(L"\x1B\u202E\u2069", 0x001B105A3C10, 0x40680));  // nothing readable: no name
    const auto found = SearchBluetoothPrinters(bluetooth());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, L"[2JRPP02N  COM3");
}

// A machine with no devices returns an empty list. A single failure of the first-device lookup
// also returns an empty list, and the following call finds the printer.
TEST_F(BluetoothSearchTest, AFailedOrEmptySearchFindsNothing) {
    EXPECT_TRUE(SearchBluetoothPrinters(bluetooth()).empty());
    machine.bluetooth.devices.push_back(btDevice(L"RPP02N", test::kPrinterAddress, 0x40680));
    machine.faults.add({L"BluetoothFindFirstDevice", L"", 1167, 1, 0});
    EXPECT_TRUE(SearchBluetoothPrinters(bluetooth()).empty());
    EXPECT_EQ(SearchBluetoothPrinters(bluetooth()).size(), 1u);
}

// Each call to BeginBluetoothSearch issues a new generation. Only a run that carries the newest
// generation may publish its results.
TEST_F(BluetoothSearchTest, OneSearchAtATimeAndALateSearchChangesNothing) {
    machine.bluetooth.devices.push_back(btDevice(L"RPP02N", test::kPrinterAddress, 0x40680));
    BluetoothDiscovery discovery;
    // This stale entry shows that beginning a search clears the device list left over from an
    // earlier search.
    discovery.discoveredBluetoothDevices.push_back(btDevice(L"old", 1, 0x40680).info);

    const auto first = BeginBluetoothSearch(discovery);
    ASSERT_TRUE(first);
    EXPECT_TRUE(discovery.searchRunning);
    EXPECT_TRUE(discovery.devices().empty());
    // While searchRunning is set, BeginBluetoothSearch returns no generation.
    EXPECT_FALSE(BeginBluetoothSearch(discovery));  // a second click while it runs starts nothing

    // The popup closes (clearing the flag) and a new one starts another search.
    discovery.searchRunning = false;
    const auto second = BeginBluetoothSearch(discovery);
    ASSERT_TRUE(second);

    int notified = 0;
    // The first generation is out of date once the second search has begun, so this run publishes
    // nothing and does not notify.
    RunBluetoothSearch(bluetooth(), discovery, *first, [&] { ++notified; });  // the late one
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(discovery.devices().empty());

    RunBluetoothSearch(bluetooth(), discovery, *second, [&] { ++notified; });
    EXPECT_EQ(notified, 1);
    ASSERT_EQ(discovery.devices().size(), 1u);
    EXPECT_EQ(discovery.devices()[0].name, L"RPP02N");
}

// Even with a current generation, a run that finds searchRunning cleared stores nothing and
// notifies nobody.
TEST_F(BluetoothSearchTest, ASearchWhosePopupHasClosedNotifiesNobody) {
    machine.bluetooth.devices.push_back(btDevice(L"RPP02N", test::kPrinterAddress, 0x40680));
    BluetoothDiscovery discovery;
    const auto generation = BeginBluetoothSearch(discovery);
    ASSERT_TRUE(generation);
    discovery.searchRunning = false;
    bool notified = false;
    RunBluetoothSearch(bluetooth(), discovery, *generation, [&] { notified = true; });
    EXPECT_FALSE(notified);
}

TEST_F(BluetoothSearchTest, ASearchStoppedWhenItsPopupWentNotifiesNobody) {
    // The flag may still be set (a new popup's search), but this job was
    // told to stop: the handle it holds is not trusted any more.
    machine.bluetooth.devices.push_back(btDevice(L"RPP02N", test::kPrinterAddress, 0x40680));
    BluetoothDiscovery discovery;
    std::atomic<bool> notified{false}, released{false};
    JobRunner jobs;
    const auto generation = BeginBluetoothSearch(discovery);
    ASSERT_TRUE(generation);
    // The job spins until it is released, so the stop request is certain to arrive before
    // RunBluetoothSearch starts.
    const auto job = jobs.start([&](const StopToken& stop) {
        while (!released) std::this_thread::yield();
        RunBluetoothSearch(bluetooth(), discovery, *generation, [&] { notified = true; }, stop);
    });
    // The order matters: stop, then release, then join. The run therefore always sees a stop token
    // that has already fired.
    jobs.requestStop(job);
    released = true;
    jobs.join(job);
    EXPECT_FALSE(notified);
    // Stopping does not clear searchRunning, because that flag belongs to whichever search is
    // current.
    EXPECT_TRUE(discovery.searchRunning);
}

// StartBluetoothSearch begins the search and runs it as a job in the background. The notifier is
// called from that job's thread.
TEST_F(BluetoothSearchTest, SearchThreadNotifiesWhenDone) {
    machine.bluetooth.devices.push_back(btDevice(L"RPP02N", test::kPrinterAddress, 0x40680));
    BluetoothDiscovery discovery;
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    JobRunner jobs;
    // A return value other than kNoJob means the search started.
    ASSERT_NE(StartBluetoothSearch(jobs, bluetooth(), discovery, [&] {
        std::lock_guard lock(mutex);
        done = true;
        cv.notify_all();
    }), JobRunner::kNoJob);
    std::unique_lock lock(mutex);
    // The ten-second bound makes the test fail instead of hanging if the notifier is never called.
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return done; }));
    EXPECT_EQ(discovery.devices().size(), 1u);
}

// The value is written as six bytes of two upper-case hex digits each, with an optional dash
// between bytes. Bits above the low 48 are ignored, so the 0xFFFF prefix on the last case has no
// effect.
TEST(BluetoothAddressTest, WritesSixBytesMostSignificantFirst) {
    EXPECT_EQ(FormatBluetoothAddress(0x001B105A3C0F, true), L"00-1B-10-5A-3C-0F");
    EXPECT_EQ(FormatBluetoothAddress(0x001B105A3C0F, false), L"001B105A3C0F");
    EXPECT_EQ(FormatBluetoothAddress(0xA4C1380000FF, false), L"A4C1380000FF");
    EXPECT_EQ(FormatBluetoothAddress(0, true), L"00-00-00-00-00-00");
    // Only 48 bits are an address.
    EXPECT_EQ(FormatBluetoothAddress(0xFFFF001B105A3C0F, false), L"001B105A3C0F");
}

}  // namespace
}  // namespace pos

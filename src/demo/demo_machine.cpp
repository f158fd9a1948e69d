/*
 * Builds and drives the simulated PC for the demo. The process entry calls load, then useArchive,
 * then startNetworkPrinters, before the wizard starts; plugReceiptPrinter and the Bluetooth
 * look-ups run while it is open. machine_.mutex guards the machine's data, and each method here
 * takes it only around its own reads and writes. holdMutex_, holdChanged_ and portsHeld_ form a
 * gate that look-ups wait at. plugged_ counts successful plugs and picks the next arrival number.
 */
#include "demo/demo_machine.h"

#include <chrono>
#include <thread>

#include "app/entry.h"
#include "base/text.h"
#include "demo/shop_pc_scenario.h"
#include "platform/sim/scenario_file.h"
#include "platform/sim/sim_bluetooth_ports.h"
#include "ports/bluetooth_port_lookup.h"

namespace pos::demo {
namespace {

// The UI language for which simulatedNotice returns its Chinese text; every other language gets
// the English one.
constexpr std::uint16_t kChinese = 2052;
// Hub ports the plug key tries, after the two printers of the shop PC.
constexpr int kFirstFreeHubPort = 3;
// Each plug tries hub ports 3 through 8, six in all, in that order.
constexpr int kLastHubPort = 8;
// The spooler ports the shop PC has for printers that arrive.
constexpr int kFirstArrivalPort = 3;
// Arrival numbers 3 to 5 allow three plugs: plugged_ 0 gives 3, 2 gives 5, and 3 would give 6,
// which is refused.
constexpr int kLastArrivalPort = 5;
// The real time one look-up of a paired printer's serial port takes, and
// the longest a held look-up waits.
constexpr auto kLookupTime = std::chrono::milliseconds(250);
// After this wait a look-up goes on even if the ports are still held.
constexpr auto kLongestHold = std::chrono::seconds(30);

}  // namespace

bool DemoMachine::load(const std::string& scenarioPath, std::wstring& error) {
    // An empty path loads the built-in scenario text instead of a file.
    if (scenarioPath.empty()) return sim::loadScenario(machine_, kShopPcScenario, ".", error);
    return sim::loadScenarioFile(machine_, scenarioPath, error);
}

void DemoMachine::useArchive(std::span<const std::uint8_t> archive) {
    {
        // The lock covers only the scan; its scope ends before setResource runs.
        std::lock_guard lock(machine_.mutex);
        // A resource with the same id and a type that matches ignoring case is kept, and the
        // carried archive is dropped.
        for (const auto& r : machine_.resources)
            if (r.id == kResourceArchiveId && equalsNoCase(r.type, kResourceArchiveType)) return;
    }
    // The span's bytes are copied into a vector that the machine keeps.
    machine_.setResource(kResourceArchiveId, kResourceArchiveType, std::vector<std::uint8_t>(archive.begin(), archive.end()));
}

void DemoMachine::startNetworkPrinters() {
    std::vector<std::wstring> ports;
    {
        // The port names are copied under the lock, so the printers start with machine_.mutex
        // released.
        std::lock_guard lock(machine_.mutex);
        for (const auto& p : machine_.deviceIo.networkPrinters) ports.push_back(p.portName);
    }
    // A printer that does not start, meaning a null result, is left out of printers_ and later
    // answers 0.
    for (const auto& port : ports)
        if (auto printer = sim::startScenarioNetworkPrinter(machine_, port))
            printers_.emplace_back(port, std::move(printer));
}

std::uint16_t DemoMachine::networkPrinterPort(const std::wstring& portName) const {
    for (const auto& [port, printer] : printers_)
        if (port == portName) return printer->port();
    // No printer was started under that port name.
    return 0;
}

std::wstring DemoMachine::plugReceiptPrinter() {
    // Taken from successful plugs only, so a failed plug reuses the same number next time.
    const int arrivalPort = kFirstArrivalPort + plugged_;
    if (arrivalPort > kLastArrivalPort) return L"no free USB printer port left to plug into";
    std::wstring hub;
    {
        std::lock_guard lock(machine_.mutex);
        const auto& devices = machine_.devices;
        // Needs controller 0 with a root hub index of zero or more; that index selects the hub
        // from devices.hubs.
        if (devices.controllers.empty() || devices.controllers[0].rootHub < 0) return L"the machine has no USB hub";
        hub = devices.hubs[static_cast<std::size_t>(devices.controllers[0].rootHub)].name;
    }
    // For the first plug, arrivalPort 3 gives child "USB003" and serial "R80P3".
    const std::string child = "USB00" + std::to_string(arrivalPort);
    const std::string serial = "R80P" + std::to_string(arrivalPort);
    const std::string device = R"(<printer vid="0485" pid="0055" manufacturer="POS" product="POS-80 Receipt" serial=")" +
                               serial + R"(" child=")" + child + R"("/>)";
    std::wstring error;
    // The loop stops at the first hub port that takes the device; error keeps the failure of the
    // last port tried.
    for (int port = kFirstFreeHubPort; port <= kLastHubPort; ++port) {
        // The arrival reaches the windows from inside this call.
        if (const auto path = machine_.plugUsbDevice(hub, port, device, &error)) {
            ++plugged_;
            // The new printer takes test prints as the others do.
            std::lock_guard lock(machine_.mutex);
            // A raw device is added only for a non-empty path that deviceIo does not yet know.
            if (!path->empty() && !machine_.deviceIo.find(*path)) {
                sim::SimRawDevice raw;
                raw.path = *path;
                machine_.deviceIo.devices.push_back(std::move(raw));
            }
            return L"plugged a USB receipt printer into port " + decimal(port) + L" of " + hub + L" (" +
                   utf8ToWide(child) + L")";
        }
    }
    // Every hub port from 3 to 8 refused the device.
    return L"could not plug a USB printer: " + error;
}

// The returned function captures this, so the DemoMachine must outlive every look-up it runs.
SerialPortLookup DemoMachine::bluetoothPortLookup() {
    // Runs on the pairing's worker thread.
    return [this, system = systemSerialPortLookup(machine_.platform().deviceSetup)](std::wstring_view address,
                                                                                    std::wstring& port) {
        {
            std::unique_lock lock(holdMutex_);
            // The predicate rechecks portsHeld_ after each wake-up; the wait ends when the hold is
            // released or kLongestHold passes.
            holdChanged_.wait_for(lock, kLongestHold, [this] { return !portsHeld_; });
        }
        // Sleeps after holdMutex_ is released, so holdBluetoothPorts is never blocked by a look-up
        // that is sleeping.
        std::this_thread::sleep_for(kLookupTime);
        sim::noteBluetoothPortLookup(machine_, address);
        // The look-up is first noted on the machine, then the system look-up gives the result and
        // the port.
        return system(address, port);
    };
}

void DemoMachine::holdBluetoothPorts(bool hold) {
    {
        std::lock_guard lock(holdMutex_);
        // The flag is set under holdMutex_ and the notification is sent after it is released;
        // every waiting look-up rechecks the flag.
        portsHeld_ = hold;
    }
    holdChanged_.notify_all();
}

std::uint16_t DemoMachine::uiLanguage() {
    // Read under the mutex because the process entry writes uiLanguage under it.
    std::lock_guard lock(machine_.mutex);
    return machine_.os.uiLanguage;
}

std::wstring DemoMachine::simulatedNotice() {
    if (uiLanguage() == kChinese)
        return L"演示：运行在模拟的门店电脑上，不会改动真实的打印机、驱动或端口。按 F9 插入一台 USB 小票打印机。";
    return L"Demo on a simulated shop PC: no real printer, driver or port is touched. Press F9 to plug in a USB "
           L"receipt printer.";
}

}  // namespace pos::demo

// The simulated PC the demo runs on: a scenario file or the built-in shop
// PC, the program's own archive as its module resource, the network
// printers the scenario puts on 127.0.0.1, and USB receipt printers
// plugged in while the wizard runs.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "devices/bluetooth_pairing.h"
#include "platform/sim/sim_machine.h"
#include "platform/sim/sim_network_printer.h"

namespace pos::demo {

class DemoMachine {
public:
    // Fills the machine from the scenario file, or with the built-in shop
    // PC when the path is empty; on failure, error says why.
    [[nodiscard]] bool load(const std::string& scenarioPath, std::wstring& error);
    // The archive the program carries becomes the simulated program's
    // resource, unless the scenario brought one of its own.
    void useArchive(std::span<const std::uint8_t> archive);
    // Starts a printer on 127.0.0.1 for each network printer of the
    // scenario, with its port pointed there.
    void startNetworkPrinters();
    // The port the printer behind a Standard TCP/IP port listens on; 0 when none.
    [[nodiscard]] std::uint16_t networkPrinterPort(const std::wstring& portName) const;
    // Plugs another USB receipt printer into a free port of the first root
    // hub; the listener set on the machine hears the arrival. Returns what
    // happened, for the log.
    std::wstring plugReceiptPrinter();
    // The system's look-up of a paired printer's serial port, with the
    // machine creating the port a few look-ups after the pairing, as
    // Windows does some time after it. Each look-up takes a moment of real
    // time, so the pairing can be watched.
    [[nodiscard]] SerialPortLookup bluetoothPortLookup();
    // While held, look-ups wait (up to half a minute): the tour pictures
    // the pairing before the port arrives.
    void holdBluetoothPorts(bool hold);

    [[nodiscard]] sim::SimMachine& machine() noexcept { return machine_; }
    [[nodiscard]] std::uint16_t uiLanguage();
    // The text that heads the wizard's log: the machine is simulated.
    [[nodiscard]] std::wstring simulatedNotice();

private:
    sim::SimMachine machine_;
    std::vector<std::pair<std::wstring, std::unique_ptr<sim::SimLoopbackPrinter>>> printers_;
    int plugged_ = 0;
    std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    bool portsHeld_ = false;
};

}  // namespace pos::demo

// The Bluetooth pairing as the application context starts it.
#include "app/app_context.h"
#include "devices/bluetooth_pairing.h"
#include "ports/bluetooth_port_lookup.h"

namespace pos {

// Built on each call from the platform's Bluetooth, clock and error services, with the current
// languageId and the pairing texts, so a language change applies to pairings started after it.
PairingServices AppContext::pairingServices() const {
    Platform& os = platform();
    return PairingServices{os.bluetooth, os.clock, os.errors, languageId, pairingTexts(resources())};
}

JobRunner::JobId AppContext::startBluetoothSearch(BluetoothDiscovery& discovery, std::function<void()> onFinished) {
    // Forwards to StartBluetoothSearch on this context's job runner and returns its job id.
    return StartBluetoothSearch(jobs, platform().bluetooth, discovery, std::move(onFinished));
}

// A lookup built over the platform's device setup.
SerialPortLookup AppContext::serialPortLookup() const { return systemSerialPortLookup(platform().deviceSetup); }

}  // namespace pos

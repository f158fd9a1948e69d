// The Bluetooth pairing as the application context starts it.
#include "app/app_context.h"
#include "devices/bluetooth_pairing.h"

namespace pos {

PairingServices AppContext::pairingServices() const {
    Platform& os = platform();
    return PairingServices{os.bluetooth, os.clock, os.errors, languageId, pairingTexts(resources())};
}

}  // namespace pos

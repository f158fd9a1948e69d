// The simulated Bluetooth service: radios and devices come from the
// scenario; every call can be made to fail through the machine's faults.
#include "platform/sim/sim_bluetooth.h"

#include <utility>
#include <vector>

#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

// A search over a snapshot of the devices in range when it started.
class SimDeviceFind final : public BluetoothDeviceFind {
public:
    SimDeviceFind(SimMachine& m, std::vector<BluetoothDeviceInfo> devices)
        : count_(m.handles, L"Bluetooth device search", L"BluetoothFindFirstDevice"), devices_(std::move(devices)) {}

    bool next(BluetoothDeviceInfo& device) override {
        if (position_ >= devices_.size()) return false;
        device = devices_[position_++];
        return true;
    }

private:
    SimHandleCount count_;
    std::vector<BluetoothDeviceInfo> devices_;
    std::size_t position_ = 1;  // the first one went out with the search's start
};


}  // namespace

std::wstring simBluetoothAddressText(std::uint64_t address) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text(12, L'0');
    for (int i = 11; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[address & 0xF];
        address >>= 4;
    }
    return text;
}

Win32Error SimBluetooth::findFirstRadio() {
    std::lock_guard lock(m_.mutex);
    if (!m_.bluetooth.libraryPresent) return err::kModuleNotFound;
    if (auto e = m_.faults.take(L"BluetoothFindFirstRadio")) return *e;
    return m_.bluetooth.radios > 0 ? err::kSuccess : err::kNoMoreItems;
}

Win32Error SimBluetooth::findFirstDevice(const BluetoothSearchParams& params, BluetoothDeviceInfo& first,
                                         std::unique_ptr<BluetoothDeviceFind>& find) {
    std::lock_guard lock(m_.mutex);
    find.reset();
    auto& bt = m_.bluetooth;
    if (!bt.libraryPresent) return err::kModuleNotFound;
    bt.lastSearch = params;
    if (auto e = m_.faults.take(L"BluetoothFindFirstDevice")) return *e;
    if (bt.radios <= 0) return err::kNoMoreItems;
    // An inquiry takes its time: the multiplier in units of 1.28 s.
    if (params.issueInquiry) m_.clock.tick += 1280u * params.timeoutMultiplier;
    std::vector<BluetoothDeviceInfo> seen;
    for (const auto& d : bt.devices) {
        const bool wanted = (params.returnAuthenticated && d.info.authenticated) ||
                            (params.returnRemembered && d.info.remembered) ||
                            (params.returnConnected && d.info.connected) ||
                            (params.returnUnknown && !d.info.remembered && !d.info.authenticated);
        if (wanted) seen.push_back(d.info);
    }
    if (seen.empty()) return err::kNoMoreItems;
    first = seen.front();
    find = std::make_unique<SimDeviceFind>(m_, std::move(seen));
    return err::kSuccess;
}

Win32Error SimBluetooth::authenticateDevice(BluetoothDeviceInfo& device, std::wstring_view pin) {
    std::lock_guard lock(m_.mutex);
    auto& bt = m_.bluetooth;
    if (!bt.libraryPresent) return err::kModuleNotFound;
    if (pin.size() > kMaxPinLength) return err::kInvalidParameter;
    bt.pinsUsed.emplace_back(pin);
    if (auto e = m_.faults.take(L"BluetoothAuthenticateDevice", simBluetoothAddressText(device.address))) return *e;
    SimBluetoothDevice* d = bt.find(device.address);
    if (!d) return 1167;  // ERROR_DEVICE_NOT_CONNECTED: nothing in range answers
    Win32Error result = err::kSuccess;
    if (d->authenticateResult) {
        result = *d->authenticateResult;
    } else if (d->info.authenticated) {
        result = err::kNoMoreItems;
    } else if (!d->pin.empty() && pin != d->pin) {
        result = d->wrongPinError;
    }
    if (result == err::kSuccess) {
        d->info.authenticated = true;
        d->info.remembered = true;
    }
    if (result == err::kSuccess || result == err::kNoMoreItems) device = d->info;
    return result;
}

std::optional<Win32Error> SimBluetooth::setSerialPortServiceState(const BluetoothDeviceInfo& device, bool enable) {
    std::lock_guard lock(m_.mutex);
    auto& bt = m_.bluetooth;
    if (!bt.libraryPresent || !bt.setServiceStateExists) return std::nullopt;
    ++bt.serviceCalls;
    if (auto e = m_.faults.take(L"BluetoothSetServiceState", simBluetoothAddressText(device.address))) return *e;
    // The real layer asks the first radio and answers the radio search's
    // error when there is none.
    if (bt.radios <= 0) return err::kNoMoreItems;
    if (bt.serviceFailures < 0 || bt.serviceCalls <= bt.serviceFailures) return bt.serviceError;
    SimBluetoothDevice* d = bt.find(device.address);
    // "BluetoothSetServiceState function (bluetoothapis.h)": a service that
    // already is in the state asked for answers E_INVALIDARG, which the
    // Win32 layer hands on as 87 (a printer paired in an earlier run).
    if (d && d->serviceEnabled == enable) return err::kInvalidParameter;
    if (bt.serviceResult == err::kSuccess && d) d->serviceEnabled = enable;
    return bt.serviceResult;
}

}  // namespace pos::sim

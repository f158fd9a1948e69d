// State of the simulated machine's Bluetooth service, filled by the scenario's
// <bluetooth> section: radios, devices in range, how authentication and the
// serial-port service answer, and when each device's virtual COM port appears.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bluetooth.h"

namespace pos::sim {

struct SimBluetoothDevice {
    BluetoothDeviceInfo info;
    // What BluetoothAuthenticateDevice answers. Unset: 259 when the device is
    // already authenticated; otherwise 0 for the right PIN (any PIN when pin
    // is empty) and wrongPinError for another one.
    std::optional<Win32Error> authenticateResult;
    std::wstring pin;
    Win32Error wrongPinError = 1244;
    // The virtual serial port the system creates for the device ("COM5"),
    // empty for none; it appears after this many look-ups have missed it.
    std::wstring comPort;
    int portAfterLookups = 0;
    // Run-time record.
    int portLookups = 0;
    bool portPublished = false;
    // The serial port service is switched on (a printer paired in an
    // earlier run); the scenario may start with it on.
    bool serviceEnabled = false;
};

struct SimBluetoothState {
    bool libraryPresent = true;           // bthprops.cpl loads
    bool setServiceStateExists = true;    // it exports BluetoothSetServiceState
    int radios = 1;
    std::vector<SimBluetoothDevice> devices;
    // BluetoothSetServiceState: this many calls fail with serviceError before
    // one answers serviceResult; -1 = every call fails.
    int serviceFailures = 0;
    Win32Error serviceError = 1168;
    Win32Error serviceResult = 0;

    // Run-time record, for tests and the runner.
    std::optional<BluetoothSearchParams> lastSearch;
    std::vector<std::wstring> pinsUsed;   // every PIN handed to authentication
    int serviceCalls = 0;

    [[nodiscard]] SimBluetoothDevice* find(std::uint64_t address) noexcept {
        for (auto& d : devices)
            if (d.info.address == address) return &d;
        return nullptr;
    }
};

}  // namespace pos::sim

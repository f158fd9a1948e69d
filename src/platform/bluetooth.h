// The Bluetooth API: radios, device search, authentication with a PIN and the
// serial-port service state.
//
// Calls return records or Win32 error codes. The implementation owns the
// system's structures and the library that holds the functions; the callers
// decide which devices count and what an answer means.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/win32_error.h"

namespace pos {

// One device as the system describes it (BLUETOOTH_DEVICE_INFO), copied whole.
struct BluetoothDeviceInfo {
    std::uint64_t address = 0;          // 48 bits, most significant byte first when written
    std::uint32_t classOfDevice = 0;
    bool connected = false;
    bool remembered = false;
    bool authenticated = false;
    LocalTime lastSeen;
    LocalTime lastUsed;
    std::wstring name;                  // at most 247 characters
};

// BLUETOOTH_DEVICE_SEARCH_PARAMS without the radio: every search covers all radios.
struct BluetoothSearchParams {
    bool returnAuthenticated = false;
    bool returnRemembered = false;
    bool returnUnknown = false;
    bool returnConnected = false;
    bool issueInquiry = false;
    std::uint8_t timeoutMultiplier = 0;  // inquiry length in units of 1.28 s
};

// An open device search (HBLUETOOTH_DEVICE_FIND); destroying it closes the
// search (BluetoothFindDeviceClose).
class BluetoothDeviceFind {
public:
    virtual ~BluetoothDeviceFind() = default;
    // BluetoothFindNextDevice: false past the last device.
    [[nodiscard]] virtual bool next(BluetoothDeviceInfo& device) = 0;
};

class Bluetooth {
public:
    // The longest PIN BluetoothAuthenticateDevice takes (BLUETOOTH_MAX_PASSKEY_SIZE).
    static constexpr std::size_t kMaxPinLength = 16;

    virtual ~Bluetooth() = default;

    // BluetoothFindFirstRadio: 0 when a radio was found (its handles are
    // closed again at once), otherwise why not: 259 when there is none, or the
    // error of loading the Bluetooth library.
    [[nodiscard]] virtual Win32Error findFirstRadio() = 0;

    // BluetoothFindFirstDevice over all radios: 0 with the first device and
    // the open search, otherwise the error (259 when nothing was found).
    [[nodiscard]] virtual Win32Error findFirstDevice(const BluetoothSearchParams& params, BluetoothDeviceInfo& first,
                                                     std::unique_ptr<BluetoothDeviceFind>& find) = 0;

    // BluetoothAuthenticateDevice with no window and all radios; the record
    // is updated as the system answers. A PIN longer than kMaxPinLength is
    // refused with 87 and never shortened.
    [[nodiscard]] virtual Win32Error authenticateDevice(BluetoothDeviceInfo& device, std::wstring_view pin) = 0;

    // BluetoothSetServiceState for the serial port service
    // {00001101-0000-1000-8000-00805F9B34FB} on the first local radio,
    // looked up in the Bluetooth library at each call (load, look up, call,
    // free). Nothing when the library or the function is missing; otherwise
    // the call's result as a Win32 code: 0, 87 when the service already is
    // in that state (the system's E_INVALIDARG), 259 when there is no radio.
    [[nodiscard]] virtual std::optional<Win32Error> setSerialPortServiceState(const BluetoothDeviceInfo& device,
                                                                              bool enable) = 0;
};

}  // namespace pos

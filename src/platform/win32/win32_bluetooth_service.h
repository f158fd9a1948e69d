// BluetoothSetServiceState on the local radio, its answer as a Win32 error
// code. The functions of bthprops.cpl come in as pointers, so that a test can
// stand in for the library (Wine's cannot switch a service).
#pragma once

#include "platform/win32/windows_api.h"
#include "platform/win32_error.h"

#include <bluetoothapis.h>

namespace pos::win32 {

using FindFirstRadioFn = HBLUETOOTH_RADIO_FIND(WINAPI*)(BLUETOOTH_FIND_RADIO_PARAMS*, HANDLE*);
using FindRadioCloseFn = BOOL(WINAPI*)(HBLUETOOTH_RADIO_FIND);
using SetServiceStateFn = DWORD(WINAPI*)(HANDLE, const BLUETOOTH_DEVICE_INFO*, const GUID*, DWORD);

struct ServiceStateCalls {
    FindFirstRadioFn findFirstRadio = nullptr;
    FindRadioCloseFn findRadioClose = nullptr;
    SetServiceStateFn setServiceState = nullptr;
};

// Switches the service on (BLUETOOTH_SERVICE_ENABLE) or off on the first
// local radio; the radio's handles are closed again before it returns.
// 0 on success; 87 when the service already was in that state; the radio
// search's error (259: no radio) when there is no radio to ask.
[[nodiscard]] Win32Error setServiceStateOnFirstRadio(const ServiceStateCalls& calls,
                                                     const BLUETOOTH_DEVICE_INFO& device, const GUID& service,
                                                     DWORD flags) noexcept;

}  // namespace pos::win32

#include "platform/win32/win32_bluetooth_service.h"

#include "platform/win32/hresult_error.h"

namespace pos::win32 {

Win32Error setServiceStateOnFirstRadio(const ServiceStateCalls& calls, const BLUETOOTH_DEVICE_INFO& device,
                                       const GUID& service, DWORD flags) noexcept {
    if (!calls.findFirstRadio || !calls.findRadioClose || !calls.setServiceState) return ERROR_PROC_NOT_FOUND;
    // "BluetoothSetServiceState function (bluetoothapis.h)" takes hRadio as
    // the handle of the local radio; the first one is the radio the device
    // was paired through on any PC with one adapter.
    BLUETOOTH_FIND_RADIO_PARAMS params{};
    params.dwSize = sizeof(params);
    HANDLE radio = nullptr;
    const HBLUETOOTH_RADIO_FIND find = calls.findFirstRadio(&params, &radio);
    if (!find) {
        const DWORD e = ::GetLastError();
        return e ? e : ERROR_NO_MORE_ITEMS;
    }
    const DWORD result = calls.setServiceState(radio, &device, &service, flags);
    if (radio) ::CloseHandle(radio);
    calls.findRadioClose(find);
    // The same page: a service that already is in the state asked for
    // answers E_INVALIDARG, an HRESULT of the Win32 facility (0x80070057).
    // Unwrapped, it is 87 (ERROR_INVALID_PARAMETER), as every other answer
    // of this layer is a Win32 code; the plain Win32 codes the call also
    // returns pass unchanged.
    return win32ErrorOfHresult(static_cast<HRESULT>(result), result);
}

}  // namespace pos::win32

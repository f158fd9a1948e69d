// The real Windows Bluetooth service: the functions of bthprops.cpl, looked
// up at run time so that a system without the Bluetooth stack (or a
// toolchain without its import library) still runs.
#pragma once

#include <memory>
#include <mutex>

#include "platform/bluetooth.h"

namespace pos::win32 {

class Win32Bluetooth final : public Bluetooth {
public:
    Win32Bluetooth();
    ~Win32Bluetooth() override;
    Win32Bluetooth(const Win32Bluetooth&) = delete;
    Win32Bluetooth& operator=(const Win32Bluetooth&) = delete;

    Win32Error findFirstRadio() override;
    Win32Error findFirstDevice(const BluetoothSearchParams& params, BluetoothDeviceInfo& first,
                               std::unique_ptr<BluetoothDeviceFind>& find) override;
    Win32Error authenticateDevice(BluetoothDeviceInfo& device, std::wstring_view pin) override;
    std::optional<Win32Error> setSerialPortServiceState(const BluetoothDeviceInfo& device, bool enable) override;

    struct Api;

private:
    // The library and its functions, loaded on first use; null when the
    // library is missing, with the error of loading it.
    const Api* api(Win32Error& loadError);

    std::once_flag loaded_;
    std::unique_ptr<Api> api_;
    Win32Error loadError_ = 0;
};

}  // namespace pos::win32

// bthprops.cpl loaded from the system directory, its functions looked up
// with GetProcAddress. The structures are the system's own
// (bluetoothapis.h); the one function its header lacks,
// BluetoothAuthenticateDevice, gets its type here.
#include "platform/win32/win32_bluetooth.h"

#include <cwchar>

#include "platform/win32/system_library.h"
#include "platform/win32/win32_bluetooth_service.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/windows_api.h"

#include <bluetoothapis.h>

namespace pos::win32 {
namespace {

#ifndef _WIN64
static_assert(sizeof(BLUETOOTH_DEVICE_INFO) == 560, "BLUETOOTH_DEVICE_INFO layout");
static_assert(sizeof(BLUETOOTH_DEVICE_SEARCH_PARAMS) == 32, "BLUETOOTH_DEVICE_SEARCH_PARAMS layout");
#endif

constexpr wchar_t kLibrary[] = L"bthprops.cpl";
// SerialPortServiceClass_UUID.
constexpr GUID kSerialPortService = {0x00001101, 0x0000, 0x1000, {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB}};
constexpr DWORD kServiceEnable = 0x01;   // BLUETOOTH_SERVICE_ENABLE
constexpr DWORD kServiceDisable = 0x00;  // BLUETOOTH_SERVICE_DISABLE

using FindFirstDeviceFn = HBLUETOOTH_DEVICE_FIND(WINAPI*)(BLUETOOTH_DEVICE_SEARCH_PARAMS*, BLUETOOTH_DEVICE_INFO*);
using FindNextDeviceFn = BOOL(WINAPI*)(HBLUETOOTH_DEVICE_FIND, BLUETOOTH_DEVICE_INFO*);
using FindDeviceCloseFn = BOOL(WINAPI*)(HBLUETOOTH_DEVICE_FIND);
using AuthenticateDeviceFn = DWORD(WINAPI*)(HWND, HANDLE, BLUETOOTH_DEVICE_INFO*, PWSTR, ULONG);

LocalTime fromSystemTime(const SYSTEMTIME& t) {
    return LocalTime{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

SYSTEMTIME toSystemTime(const LocalTime& t) {
    return SYSTEMTIME{t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
}

BluetoothDeviceInfo fromSystem(const BLUETOOTH_DEVICE_INFO& info) {
    BluetoothDeviceInfo d;
    d.address = info.Address.ullLong & 0xFFFFFFFFFFFFull;
    d.classOfDevice = info.ulClassofDevice;
    d.connected = info.fConnected != FALSE;
    d.remembered = info.fRemembered != FALSE;
    d.authenticated = info.fAuthenticated != FALSE;
    d.lastSeen = fromSystemTime(info.stLastSeen);
    d.lastUsed = fromSystemTime(info.stLastUsed);
    d.name.assign(info.szName, ::wcsnlen(info.szName, BLUETOOTH_MAX_NAME_SIZE));
    return d;
}

BLUETOOTH_DEVICE_INFO toSystem(const BluetoothDeviceInfo& d) {
    BLUETOOTH_DEVICE_INFO info{};
    info.dwSize = sizeof(info);
    info.Address.ullLong = d.address & 0xFFFFFFFFFFFFull;
    info.ulClassofDevice = d.classOfDevice;
    info.fConnected = d.connected;
    info.fRemembered = d.remembered;
    info.fAuthenticated = d.authenticated;
    info.stLastSeen = toSystemTime(d.lastSeen);
    info.stLastUsed = toSystemTime(d.lastUsed);
    const std::size_t chars = d.name.size() < BLUETOOTH_MAX_NAME_SIZE ? d.name.size() : BLUETOOTH_MAX_NAME_SIZE - 1;
    d.name.copy(info.szName, chars);
    info.szName[chars] = L'\0';
    return info;
}

}  // namespace

struct Win32Bluetooth::Api {
    UniqueModule module;
    FindFirstRadioFn findFirstRadio = nullptr;
    FindRadioCloseFn findRadioClose = nullptr;
    FindFirstDeviceFn findFirstDevice = nullptr;
    FindNextDeviceFn findNextDevice = nullptr;
    FindDeviceCloseFn findDeviceClose = nullptr;
    AuthenticateDeviceFn authenticateDevice = nullptr;
};

namespace {

class Win32DeviceFind final : public BluetoothDeviceFind {
public:
    Win32DeviceFind(HBLUETOOTH_DEVICE_FIND handle, FindNextDeviceFn next, FindDeviceCloseFn close)
        : handle_(handle), next_(next), close_(close) {}
    ~Win32DeviceFind() override {
        if (close_) close_(handle_);
    }
    Win32DeviceFind(const Win32DeviceFind&) = delete;
    Win32DeviceFind& operator=(const Win32DeviceFind&) = delete;

    bool next(BluetoothDeviceInfo& device) override {
        if (!next_) return false;
        BLUETOOTH_DEVICE_INFO info{};
        info.dwSize = sizeof(info);
        if (!next_(handle_, &info)) return false;
        device = fromSystem(info);
        return true;
    }

private:
    HBLUETOOTH_DEVICE_FIND handle_;
    FindNextDeviceFn next_;
    FindDeviceCloseFn close_;
};

}  // namespace

Win32Bluetooth::Win32Bluetooth() = default;
Win32Bluetooth::~Win32Bluetooth() = default;

const Win32Bluetooth::Api* Win32Bluetooth::api(Win32Error& loadError) {
    std::call_once(loaded_, [this] {
        UniqueModule module(loadSystemLibrary(kLibrary));
        if (!module) {
            loadError_ = ::GetLastError();
            if (loadError_ == 0) loadError_ = ERROR_MOD_NOT_FOUND;
            return;
        }
        auto api = std::make_unique<Api>();
        const HMODULE m = module.get();
        api->findFirstRadio = procAddress<FindFirstRadioFn>(m, "BluetoothFindFirstRadio");
        api->findRadioClose = procAddress<FindRadioCloseFn>(m, "BluetoothFindRadioClose");
        api->findFirstDevice = procAddress<FindFirstDeviceFn>(m, "BluetoothFindFirstDevice");
        api->findNextDevice = procAddress<FindNextDeviceFn>(m, "BluetoothFindNextDevice");
        api->findDeviceClose = procAddress<FindDeviceCloseFn>(m, "BluetoothFindDeviceClose");
        api->authenticateDevice = procAddress<AuthenticateDeviceFn>(m, "BluetoothAuthenticateDevice");
        api->module = std::move(module);
        api_ = std::move(api);
    });
    loadError = loadError_;
    return api_.get();
}

Win32Error Win32Bluetooth::findFirstRadio() {
    Win32Error loadError = 0;
    const Api* a = api(loadError);
    if (!a) return loadError;
    if (!a->findFirstRadio || !a->findRadioClose) return ERROR_PROC_NOT_FOUND;
    BLUETOOTH_FIND_RADIO_PARAMS params{};
    params.dwSize = sizeof(params);
    HANDLE radio = nullptr;
    const HBLUETOOTH_RADIO_FIND find = a->findFirstRadio(&params, &radio);
    if (!find) {
        const DWORD e = ::GetLastError();
        return e ? e : ERROR_NO_MORE_ITEMS;
    }
    if (radio) ::CloseHandle(radio);
    a->findRadioClose(find);
    return err::kSuccess;
}

Win32Error Win32Bluetooth::findFirstDevice(const BluetoothSearchParams& params, BluetoothDeviceInfo& first,
                                           std::unique_ptr<BluetoothDeviceFind>& find) {
    find.reset();
    Win32Error loadError = 0;
    const Api* a = api(loadError);
    if (!a) return loadError;
    if (!a->findFirstDevice || !a->findNextDevice || !a->findDeviceClose) return ERROR_PROC_NOT_FOUND;
    BLUETOOTH_DEVICE_SEARCH_PARAMS search{};
    search.dwSize = sizeof(search);
    search.fReturnAuthenticated = params.returnAuthenticated;
    search.fReturnRemembered = params.returnRemembered;
    search.fReturnUnknown = params.returnUnknown;
    search.fReturnConnected = params.returnConnected;
    search.fIssueInquiry = params.issueInquiry;
    search.cTimeoutMultiplier = params.timeoutMultiplier;
    search.hRadio = nullptr;
    BLUETOOTH_DEVICE_INFO info{};
    info.dwSize = sizeof(info);
    const HBLUETOOTH_DEVICE_FIND handle = a->findFirstDevice(&search, &info);
    if (!handle) {
        const DWORD e = ::GetLastError();
        return e ? e : ERROR_NO_MORE_ITEMS;
    }
    first = fromSystem(info);
    find = std::make_unique<Win32DeviceFind>(handle, a->findNextDevice, a->findDeviceClose);
    return err::kSuccess;
}

Win32Error Win32Bluetooth::authenticateDevice(BluetoothDeviceInfo& device, std::wstring_view pin) {
    if (pin.size() > kMaxPinLength) return ERROR_INVALID_PARAMETER;
    Win32Error loadError = 0;
    const Api* a = api(loadError);
    if (!a) return loadError;
    if (!a->authenticateDevice) return ERROR_PROC_NOT_FOUND;
    BLUETOOTH_DEVICE_INFO info = toSystem(device);
    wchar_t passkey[kMaxPinLength + 1] = {};
    pin.copy(passkey, pin.size());
    const DWORD result = a->authenticateDevice(nullptr, nullptr, &info, passkey, static_cast<ULONG>(pin.size()));
    ::SecureZeroMemory(passkey, sizeof(passkey));
    if (result == ERROR_SUCCESS || result == ERROR_NO_MORE_ITEMS) device = fromSystem(info);
    return result;
}

std::optional<Win32Error> Win32Bluetooth::setSerialPortServiceState(const BluetoothDeviceInfo& device, bool enable) {
    UniqueModule module(loadSystemLibrary(kLibrary));
    if (!module) return std::nullopt;
    ServiceStateCalls calls;
    calls.setServiceState = procAddress<SetServiceStateFn>(module.get(), "BluetoothSetServiceState");
    if (!calls.setServiceState) return std::nullopt;
    calls.findFirstRadio = procAddress<FindFirstRadioFn>(module.get(), "BluetoothFindFirstRadio");
    calls.findRadioClose = procAddress<FindRadioCloseFn>(module.get(), "BluetoothFindRadioClose");
    const BLUETOOTH_DEVICE_INFO info = toSystem(device);
    return setServiceStateOnFirstRadio(calls, info, kSerialPortService, enable ? kServiceEnable : kServiceDisable);
}

}  // namespace pos::win32

/*
 * Puts setupapi and the configuration manager behind the DeviceSetup interface. classDevices opens
 * the present devices of one interface class as a Win32DeviceInfoSet. That set stores every
 * SP_DEVINFO_DATA and SP_DEVICE_INTERFACE_DATA it hands out in vectors, and callers name them
 * later by slot index. The property, instance-id, registry-key and detail calls look records up by
 * that slot, so a slot means something only in the set that issued it. firstChild, nextSibling and
 * deviceInstanceId walk the device tree by DevNode, without any set.
 */
#include "platform/win32/win32_device_setup.h"

#include <cstddef>
#include <cwchar>
#include <vector>

#include "base/unique_handle.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_registry_key.h"
#include "platform/win32/windows_api.h"
#include <cfgmgr32.h>
#include <setupapi.h>

namespace pos::win32 {
namespace {

// The interface classes, spelled out so no GUID definitions are needed from the SDK.
constexpr GUID kUsbHostController = {0x3abf6f2d, 0x71c4, 0x462a, {0x8a, 0x92, 0x1e, 0x68, 0x61, 0xe6, 0xaf, 0x27}};
constexpr GUID kUsbDevice = {0xa5dcbf10, 0x6530, 0x11d2, {0x90, 0x1f, 0x00, 0xc0, 0x4f, 0xb9, 0x51, 0xed}};
constexpr GUID kUsbPrint = {0x28d78fad, 0x5a12, 0x11d1, {0xae, 0x5b, 0x00, 0x00, 0xf8, 0x03, 0xa8, 0xc2}};
constexpr GUID kComPort = {0x86e0d1e0, 0x8089, 0x11d0, {0x9c, 0xe4, 0x08, 0x00, 0x3e, 0x30, 0x1f, 0x73}};

// A larger size from the detail query fails with ERROR_INVALID_DATA rather than being allocated.
constexpr DWORD kMaxDetailBytes = 64 * 1024;  // an interface path is far shorter

const GUID& guidOf(DeviceInterfaceClass cls) {
    switch (cls) {
        case DeviceInterfaceClass::UsbHostController: return kUsbHostController;
        case DeviceInterfaceClass::UsbDevice: return kUsbDevice;
        case DeviceInterfaceClass::UsbPrint: return kUsbPrint;
        case DeviceInterfaceClass::ComPort: return kComPort;
    }
    // A value outside the enum falls through the switch to kUsbDevice.
    return kUsbDevice;
}

DWORD propertyCode(DeviceProperty p) {
    switch (p) {
        case DeviceProperty::Driver: return SPDRP_DRIVER;
        case DeviceProperty::DeviceDescription: return SPDRP_DEVICEDESC;
        case DeviceProperty::HardwareId: return SPDRP_HARDWAREID;
    }
    // A value outside the enum is read as SPDRP_DRIVER.
    return SPDRP_DRIVER;
}

// The set keeps the device and interface records it handed out; their slot
// numbers name them in later calls.
class Win32DeviceInfoSet final : public DeviceInfoSet {
public:
    // The class GUID is kept because SetupDiEnumDeviceInterfaces needs it on every call.
    Win32DeviceInfoSet(UniqueDevInfo set, const GUID& guid) : set_(std::move(set)), guid_(guid) {}

    // Every success adds a new slot, even for an index seen before, so enumerating twice leaves
    // duplicate records. False comes back on any failure, including the end of the set.
    bool enumDevice(std::uint32_t index, DeviceInfo& device) override {
        SP_DEVINFO_DATA data{};
        data.cbSize = sizeof(data);
        if (!::SetupDiEnumDeviceInfo(set_.get(), index, &data)) return false;
        device = DeviceInfo{remember(data), data.DevInst};
        return true;
    }

    // A null device lists interfaces across the whole set; otherwise its stored record is the
    // filter. An unknown slot gives false without calling the API.
    bool enumInterface(const DeviceInfo* device, std::uint32_t index, DeviceInterface& out) override {
        SP_DEVINFO_DATA* filter = nullptr;
        if (device) {
            if (device->slot >= devices_.size()) return false;
            filter = &devices_[device->slot];
        }
        SP_DEVICE_INTERFACE_DATA data{};
        data.cbSize = sizeof(data);
        if (!::SetupDiEnumDeviceInterfaces(set_.get(), filter, &guid_, index, &data)) return false;
        interfaces_.push_back(data);
        out = DeviceInterface{static_cast<std::uint32_t>(interfaces_.size() - 1)};
        return true;
    }

    Result<DeviceInterfaceDetail> interfaceDetail(const DeviceInterface& itf) override {
        using R = Result<DeviceInterfaceDetail>;
        if (itf.slot >= interfaces_.size()) return R::failure(ERROR_INVALID_PARAMETER);
        SP_DEVICE_INTERFACE_DATA* data = &interfaces_[itf.slot];
        DWORD needed = 0;
        // The size query must fail for want of room; a success has nothing to read.
        if (::SetupDiGetDeviceInterfaceDetailW(set_.get(), data, nullptr, 0, &needed, nullptr))
            return R::failure(ERROR_INVALID_DATA);
        // The failed size query leaves its reason in the thread's last error.
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return R::failure(::GetLastError());
        // Anything smaller than the fixed header cannot hold cbSize and a path.
        if (needed < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W) || needed > kMaxDetailBytes)
            return R::failure(ERROR_INVALID_DATA);
        // Rounds up to whole DWORDs and adds one zeroed DWORD, which keeps the record aligned and
        // leaves room for a terminator. For example, needed 10 gives 3 + 1 = 4 DWORDs (16 bytes).
        std::vector<DWORD> buffer((needed + sizeof(DWORD) - 1) / sizeof(DWORD) + 1, 0);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        // cbSize is the fixed header size, not the buffer size.
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof(device);
        if (!::SetupDiGetDeviceInterfaceDetailW(set_.get(), data, detail, needed, nullptr, &device))
            return R::failure(::GetLastError());
        // The characters that fit between DevicePath and needed. wcsnlen stops there even if no
        // terminator was written.
        const std::size_t maxChars = (needed - offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath)) / sizeof(WCHAR);
        std::wstring path(detail->DevicePath, ::wcsnlen(detail->DevicePath, maxChars));
        // The device returned with the detail is remembered as a new slot, so the DeviceInfo works
        // with the calls below.
        return R::success(DeviceInterfaceDetail{std::move(path), DeviceInfo{remember(device), device.DevInst}});
    }

    Result<std::wstring> registryProperty(const DeviceInfo& device, DeviceProperty property,
                                          std::uint32_t bufferBytes) override {
        if (device.slot >= devices_.size()) return Result<std::wstring>::failure(ERROR_INVALID_PARAMETER);
        // One wchar_t more than bufferBytes is allocated and never offered to the API, so a
        // terminator is always there. For example, 256 bytes gives 129 elements.
        std::vector<wchar_t> buffer(bufferBytes / sizeof(wchar_t) + 1, L'\0');
        DWORD type = 0;
        DWORD needed = 0;
        if (!::SetupDiGetDeviceRegistryPropertyW(set_.get(), &devices_[device.slot], propertyCode(property), &type,
                                                 reinterpret_cast<PBYTE>(buffer.data()), bufferBytes, &needed))
            return Result<std::wstring>::failure(::GetLastError());
        // Only string types are accepted. For REG_MULTI_SZ, wcsnlen keeps only the first string.
        if (type != REG_SZ && type != REG_MULTI_SZ && type != REG_EXPAND_SZ)
            return Result<std::wstring>::failure(ERROR_INVALID_DATA);
        return Result<std::wstring>::success(std::wstring(buffer.data(), ::wcsnlen(buffer.data(), bufferBytes / sizeof(wchar_t))));
    }

    Result<std::wstring> instanceId(const DeviceInfo& device, std::uint32_t bufferChars) override {
        if (device.slot >= devices_.size()) return Result<std::wstring>::failure(ERROR_INVALID_PARAMETER);
        // The extra zeroed element past bufferChars bounds the string as above.
        std::vector<wchar_t> buffer(bufferChars + 1, L'\0');
        DWORD needed = 0;
        if (!::SetupDiGetDeviceInstanceIdW(set_.get(), &devices_[device.slot], buffer.data(), bufferChars, &needed))
            return Result<std::wstring>::failure(::GetLastError());
        return Result<std::wstring>::success(std::wstring(buffer.data(), ::wcsnlen(buffer.data(), bufferChars)));
    }

    Win32Error openDeviceKey(const DeviceInfo& device, std::unique_ptr<RegistryKey>& key) override {
        // Cleared first, so any failure leaves the caller with no key.
        key.reset();
        if (device.slot >= devices_.size()) return ERROR_INVALID_PARAMETER;
        HKEY h = ::SetupDiOpenDevRegKey(set_.get(), &devices_[device.slot], DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        // Both INVALID_HANDLE_VALUE and null are treated as failure.
        if (h == INVALID_HANDLE_VALUE || h == nullptr) return ::GetLastError();
        key = std::make_unique<Win32RegistryKey>(h);
        return ERROR_SUCCESS;
    }

private:
    // The slot is the index in devices_. The vector only grows while the set lives, so slots stay
    // valid.
    std::uint32_t remember(const SP_DEVINFO_DATA& data) {
        devices_.push_back(data);
        return static_cast<std::uint32_t>(devices_.size() - 1);
    }

    UniqueDevInfo set_;
    GUID guid_;
    std::vector<SP_DEVINFO_DATA> devices_;
    std::vector<SP_DEVICE_INTERFACE_DATA> interfaces_;
};

}  // namespace

Win32Error Win32DeviceSetup::classDevices(DeviceInterfaceClass cls, std::unique_ptr<DeviceInfoSet>& set) {
    // Cleared first, so a failure leaves no set behind.
    set.reset();
    const GUID& guid = guidOf(cls);
    // DIGCF_PRESENT limits the set to devices currently attached.
    UniqueDevInfo handle(::SetupDiGetClassDevsW(&guid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
    if (!handle) return ::GetLastError();
    set = std::make_unique<Win32DeviceInfoSet>(std::move(handle), guid);
    return ERROR_SUCCESS;
}

std::optional<DevNode> Win32DeviceSetup::firstChild(DevNode node) {
    DEVINST child = 0;
    // The CONFIGRET value is dropped: no child and every other failure both come back as nullopt.
    if (::CM_Get_Child(&child, node, 0) != CR_SUCCESS) return std::nullopt;
    return child;
}

std::optional<DevNode> Win32DeviceSetup::nextSibling(DevNode node) {
    DEVINST sibling = 0;
    if (::CM_Get_Sibling(&sibling, node, 0) != CR_SUCCESS) return std::nullopt;
    return sibling;
}

std::optional<std::wstring> Win32DeviceSetup::deviceInstanceId(DevNode node, std::uint32_t bufferChars) {
    // The extra element past bufferChars guarantees a terminator for the wcsnlen below.
    std::vector<wchar_t> buffer(bufferChars + 1, L'\0');
    if (::CM_Get_Device_IDW(node, buffer.data(), bufferChars, 0) != CR_SUCCESS) return std::nullopt;
    return std::wstring(buffer.data(), ::wcsnlen(buffer.data(), bufferChars));
}

}  // namespace pos::win32

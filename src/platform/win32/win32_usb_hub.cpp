// USB host controller and hub requests (DeviceIoControl): the request
// structures, their two-call forms and buffer sizes. What comes back from a
// device is copied out within the bytes the driver reported.
#include <cstddef>
#include <cstring>
#include <algorithm>
#include <cwchar>
#include <vector>

#include "platform/win32/win32_device_setup.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/windows_api.h"
#include <winioctl.h>
#include <usbioctl.h>

namespace pos::win32 {
namespace {

// Port connector properties came with Windows 8; the SDK headers offer them
// only to builds for it. Windows 7 answers the request with an error.
#ifndef IOCTL_USB_GET_PORT_CONNECTOR_PROPERTIES
#define IOCTL_USB_GET_PORT_CONNECTOR_PROPERTIES \
    CTL_CODE(FILE_DEVICE_USB, USB_GET_PORT_CONNECTOR_PROPERTIES, METHOD_BUFFERED, FILE_ANY_ACCESS)
#endif
#pragma pack(push, 1)
// Packed, the fixed part is 4+4+4+2+2 bytes plus a 2-WCHAR name stub, 20 bytes in all.
struct PortConnectorProperties {  // USB_PORT_CONNECTOR_PROPERTIES, fixed part
    ULONG ConnectionIndex;
    ULONG ActualLength;
    ULONG UsbPortProperties;
    USHORT CompanionIndex;
    USHORT CompanionPortNumber;
    WCHAR CompanionHubSymbolicLinkName[2];
};
#pragma pack(pop)
static_assert(sizeof(PortConnectorProperties) == 20);

static_assert(sizeof(USB_DESCRIPTOR_REQUEST) == 12);
static_assert(sizeof(USB_DEVICE_DESCRIPTOR) == 18);

// A reported ActualLength above this bound is treated as invalid data.
constexpr DWORD kMaxNameBytes = 64 * 1024;  // a hub or driver key name is far shorter
constexpr std::size_t kPipeRoom = 30;       // pipes the connection information has room for
constexpr UCHAR kGetDescriptor = 6;         // USB_REQUEST_GET_DESCRIPTOR

// The same buffer serves as input and output, and returned is zeroed first so a failed call leaves
// it at 0.
bool ioctl(HANDLE h, DWORD code, void* buffer, DWORD size, DWORD& returned) {
    returned = 0;
    return ::DeviceIoControl(h, code, buffer, size, buffer, size, &returned, nullptr) != FALSE;
}

// Name requests: the fixed part first to learn ActualLength, then a buffer
// of that size. Head is the request struct; nameOffset where its name starts.
template <class Head>
Result<std::wstring> nameRequest(HANDLE h, DWORD code, ULONG connectionIndex, std::size_t nameOffset) {
    Head head{};
    // The root hub name struct has no ConnectionIndex, so the index is set only on types that have
    // one.
    if constexpr (requires { head.ConnectionIndex; }) head.ConnectionIndex = connectionIndex;
    DWORD returned = 0;
    if (!ioctl(h, code, &head, sizeof(head), returned)) return Result<std::wstring>::failure(::GetLastError());
    // ActualLength is the full size in bytes: the header plus the name.
    const DWORD size = head.ActualLength;
    // A size at or below nameOffset leaves no room for a name; a size above 64 KiB is refused.
    if (size <= nameOffset || size > kMaxNameBytes) return Result<std::wstring>::failure(ERROR_INVALID_DATA);
    // The buffer is sized in DWORDs, with two spare zeroed ones: size 30 gives 7+2 = 9 DWORDs (36
    // bytes). Only size bytes are handed to the driver.
    std::vector<DWORD> buffer(size / sizeof(DWORD) + 2, 0);
    auto* full = reinterpret_cast<Head*>(buffer.data());
    // The second buffer is newly zeroed, so the index has to be set again.
    if constexpr (requires { head.ConnectionIndex; }) full->ConnectionIndex = connectionIndex;
    if (!ioctl(h, code, full, size, returned)) return Result<std::wstring>::failure(::GetLastError());
    const auto* name = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(buffer.data()) + nameOffset);
    // The name is bounded by the smaller of returned and size, minus the offset. For returned 30
    // and offset 8, that leaves 22 bytes, so at most 11 characters, and wcsnlen stops at any
    // earlier zero.
    const std::size_t maxChars = (std::min<DWORD>(returned, size) > nameOffset ? std::min<DWORD>(returned, size) - nameOffset : 0) / sizeof(wchar_t);
    return Result<std::wstring>::success(std::wstring(name, ::wcsnlen(name, maxChars)));
}

template <class Info>
UsbConnectionInformation connectionRecord(const Info& info) {
    UsbConnectionInformation r;
    r.connectionIndex = info.ConnectionIndex;
    std::memcpy(r.deviceDescriptor.data(), &info.DeviceDescriptor, r.deviceDescriptor.size());
    r.currentConfigurationValue = info.CurrentConfigurationValue;
    // The extended struct reports Speed directly; the older one has only a LowSpeed flag, which
    // maps to 0 for low speed and 1 otherwise.
    if constexpr (requires { info.Speed; }) r.speed = info.Speed;
    else r.speed = info.LowSpeed ? 0 : 1;
    r.deviceIsHub = info.DeviceIsHub != FALSE;
    r.deviceAddress = info.DeviceAddress;
    r.numberOfOpenPipes = info.NumberOfOpenPipes;
    r.connectionStatus = static_cast<std::uint32_t>(info.ConnectionStatus);
    return r;
}

class Win32UsbHubDevice final : public UsbHubDevice {
public:
    explicit Win32UsbHubDevice(HANDLE h) : handle_(h) {}

    Result<std::wstring> rootHubName() override {
        return nameRequest<USB_ROOT_HUB_NAME>(handle_.get(), IOCTL_USB_GET_ROOT_HUB_NAME, 0,
                                              offsetof(USB_ROOT_HUB_NAME, RootHubName));
    }

    Result<UsbNodeInformation> nodeInformation() override {
        USB_NODE_INFORMATION info{};
        DWORD returned = 0;
        if (!ioctl(handle_.get(), IOCTL_USB_GET_NODE_INFORMATION, &info, sizeof(info), returned))
            return Result<UsbNodeInformation>::failure(::GetLastError());
        UsbNodeInformation r;
        r.isHub = info.NodeType == UsbHub;
        // A non-hub node reports 0 ports.
        r.numberOfPorts = r.isHub ? info.u.HubInformation.HubDescriptor.bNumberOfPorts : 0;
        return Result<UsbNodeInformation>::success(r);
    }

    Result<std::uint32_t> connectorIndex(std::uint32_t port) override {
        PortConnectorProperties props{};
        props.ConnectionIndex = port;
        DWORD returned = 0;
        if (!ioctl(handle_.get(), IOCTL_USB_GET_PORT_CONNECTOR_PROPERTIES, &props, sizeof(props), returned))
            return Result<std::uint32_t>::failure(::GetLastError());
        // At least ConnectionIndex must come back, since the value returned is that field as the
        // driver left it.
        if (returned < sizeof(ULONG)) return Result<std::uint32_t>::failure(ERROR_INVALID_DATA);
        return Result<std::uint32_t>::success(props.ConnectionIndex);
    }

    Result<UsbConnectionInformation> connectionInformationEx(std::uint32_t port) override {
        constexpr std::size_t size = sizeof(USB_NODE_CONNECTION_INFORMATION_EX) + kPipeRoom * sizeof(USB_PIPE_INFO);
        // The extra DWORD covers the remainder dropped by the integer division.
        std::vector<DWORD> buffer(size / sizeof(DWORD) + 1, 0);
        auto* info = reinterpret_cast<USB_NODE_CONNECTION_INFORMATION_EX*>(buffer.data());
        info->ConnectionIndex = port;
        DWORD returned = 0;
        if (!ioctl(handle_.get(), IOCTL_USB_GET_NODE_CONNECTION_INFORMATION_EX, info, size, returned))
            return Result<UsbConnectionInformation>::failure(::GetLastError());
        return Result<UsbConnectionInformation>::success(connectionRecord(*info));
    }

    Result<UsbConnectionInformation> connectionInformation(std::uint32_t port) override {
        constexpr std::size_t size = sizeof(USB_NODE_CONNECTION_INFORMATION) + kPipeRoom * sizeof(USB_PIPE_INFO);
        std::vector<DWORD> buffer(size / sizeof(DWORD) + 1, 0);
        auto* info = reinterpret_cast<USB_NODE_CONNECTION_INFORMATION*>(buffer.data());
        info->ConnectionIndex = port;
        DWORD returned = 0;
        if (!ioctl(handle_.get(), IOCTL_USB_GET_NODE_CONNECTION_INFORMATION, info, size, returned))
            return Result<UsbConnectionInformation>::failure(::GetLastError());
        return Result<UsbConnectionInformation>::success(connectionRecord(*info));
    }

    Result<std::vector<std::uint8_t>> descriptor(std::uint32_t port, std::uint16_t value, std::uint16_t index,
                                                 std::uint16_t length) override {
        using R = Result<std::vector<std::uint8_t>>;
        // The 12-byte request header precedes the descriptor bytes: length 18 gives 30 bytes, held
        // in 8 DWORDs.
        const DWORD size = sizeof(USB_DESCRIPTOR_REQUEST) + length;
        std::vector<DWORD> buffer(size / sizeof(DWORD) + 1, 0);
        auto* request = reinterpret_cast<USB_DESCRIPTOR_REQUEST*>(buffer.data());
        request->ConnectionIndex = port;
        // 0x80 is a standard device-to-host request addressed to the device.
        request->SetupPacket.bmRequest = 0x80;
        request->SetupPacket.bRequest = kGetDescriptor;
        request->SetupPacket.wValue = value;
        request->SetupPacket.wIndex = index;
        request->SetupPacket.wLength = length;
        DWORD returned = 0;
        if (!ioctl(handle_.get(), IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION, request, size, returned))
            return R::failure(::GetLastError());
        // returned includes the 12-byte header, so anything outside [12, size] is refused. The
        // data is what follows the header: returned 30 yields 18 bytes.
        if (returned < sizeof(USB_DESCRIPTOR_REQUEST) || returned > size) return R::failure(ERROR_INVALID_DATA);
        const auto* data = reinterpret_cast<const std::uint8_t*>(buffer.data()) + sizeof(USB_DESCRIPTOR_REQUEST);
        return R::success(std::vector<std::uint8_t>(data, data + (returned - sizeof(USB_DESCRIPTOR_REQUEST))));
    }

    Result<std::wstring> driverKeyName(std::uint32_t port) override {
        return nameRequest<USB_NODE_CONNECTION_DRIVERKEY_NAME>(handle_.get(), IOCTL_USB_GET_NODE_CONNECTION_DRIVERKEY_NAME,
                                                               port, offsetof(USB_NODE_CONNECTION_DRIVERKEY_NAME, DriverKeyName));
    }

    Result<std::wstring> externalHubName(std::uint32_t port) override {
        return nameRequest<USB_NODE_CONNECTION_NAME>(handle_.get(), IOCTL_USB_GET_NODE_CONNECTION_NAME, port,
                                                     offsetof(USB_NODE_CONNECTION_NAME, NodeName));
    }

private:
    UniqueKernelHandle handle_;
};

Win32Error openDevice(const std::wstring& path, std::unique_ptr<UsbHubDevice>& hub) {
    // The output is cleared first, so the caller holds null unless the open succeeds.
    hub.reset();
    // The device is opened for write with write sharing and no overlapped I/O, and the handle
    // passes to UniqueKernelHandle.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ::GetLastError();
    hub = std::make_unique<Win32UsbHubDevice>(h);
    return ERROR_SUCCESS;
}

}  // namespace

Win32Error Win32DeviceSetup::openUsbController(std::wstring_view devicePath, std::unique_ptr<UsbHubDevice>& hub) {
    // A controller device path is opened exactly as given.
    return openDevice(std::wstring(devicePath), hub);
}

Win32Error Win32DeviceSetup::openUsbHub(std::wstring_view hubName, std::unique_ptr<UsbHubDevice>& hub) {
    // A hub name gets the "\\.\" prefix that turns it into an openable device path.
    return openDevice(L"\\\\.\\" + std::wstring(hubName), hub);
}

}  // namespace pos::win32

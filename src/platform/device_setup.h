// Device installation: setupapi device-interface enumeration, device
// properties and keys, the configuration manager's tree walk and the USB hub
// requests. (The plug-and-play driver update is PnpInstaller's.)
//
// Calls return records or Win32 error codes. The implementation owns the
// two-call forms, request structures and buffer sizes; the callers decide
// what is skipped and which answer wins. Everything a USB device reports
// (descriptors, names) is handed over as it came back and is untrusted.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "platform/win32_error.h"

namespace pos {

// The device interface classes the program enumerates.
enum class DeviceInterfaceClass {
    UsbHostController,  // {3ABF6F2D-71C4-462A-8A92-1E6861E6AF27}
    UsbDevice,          // {A5DCBF10-6530-11D2-901F-00C04FB951ED}
    UsbPrint,           // {28D78FAD-5A12-11D1-AE5B-0000F803A8C2}
    ComPort,            // {86E0D1E0-8089-11D0-9CE4-08003E301F73}
};

// Device registry properties (SPDRP_DRIVER, SPDRP_DEVICEDESC, SPDRP_HARDWAREID).
enum class DeviceProperty { Driver, DeviceDescription, HardwareId };

// A configuration manager device node (DEVINST).
using DevNode = std::uint32_t;

// One device of a set (SP_DEVINFO_DATA): slot names it inside its set.
struct DeviceInfo {
    std::uint32_t slot = 0;
    DevNode devNode = 0;
};

// One device interface of a set (SP_DEVICE_INTERFACE_DATA).
struct DeviceInterface {
    std::uint32_t slot = 0;
};

struct DeviceInterfaceDetail {
    std::wstring path;   // openable with CreateFileW
    DeviceInfo device;   // the device the interface belongs to
};

// A device information set of one interface class, present devices only
// (SetupDiGetClassDevsW with DIGCF_PRESENT | DIGCF_DEVICEINTERFACE).
// Destroying the object destroys the set.
class DeviceInfoSet {
public:
    virtual ~DeviceInfoSet() = default;
    // SetupDiEnumDeviceInfo: false past the last device.
    [[nodiscard]] virtual bool enumDevice(std::uint32_t index, DeviceInfo& device) = 0;
    // SetupDiEnumDeviceInterfaces for the set's class: with a device, that
    // device's interfaces; with null, the interfaces of the whole set.
    [[nodiscard]] virtual bool enumInterface(const DeviceInfo* device, std::uint32_t index,
                                             DeviceInterface& out) = 0;
    // SetupDiGetDeviceInterfaceDetailW (size query, then the read).
    virtual Result<DeviceInterfaceDetail> interfaceDetail(const DeviceInterface& itf) = 0;
    // SetupDiGetDeviceRegistryPropertyW into a buffer of bufferBytes bytes;
    // a multi-string property gives its first string.
    virtual Result<std::wstring> registryProperty(const DeviceInfo& device, DeviceProperty property,
                                                  std::uint32_t bufferBytes) = 0;
    // SetupDiGetDeviceInstanceIdW into a buffer of bufferChars characters.
    virtual Result<std::wstring> instanceId(const DeviceInfo& device, std::uint32_t bufferChars) = 0;
    // SetupDiOpenDevRegKey(DICS_FLAG_GLOBAL, profile 0, DIREG_DEV, KEY_READ):
    // the device's hardware key.
    virtual Win32Error openDeviceKey(const DeviceInfo& device, std::unique_ptr<RegistryKey>& key) = 0;
};

// USB_CONNECTION_STATUS values.
namespace usbstatus {
inline constexpr std::uint32_t kNoDeviceConnected = 0;
inline constexpr std::uint32_t kDeviceConnected = 1;
}  // namespace usbstatus

// IOCTL_USB_GET_NODE_INFORMATION, as far as a walk needs it.
struct UsbNodeInformation {
    bool isHub = true;                 // NodeType UsbHub (not a composite parent)
    std::uint8_t numberOfPorts = 0;    // bNumberOfPorts of the hub descriptor
};

// The fields of USB_NODE_CONNECTION_INFORMATION(_EX).
struct UsbConnectionInformation {
    std::uint32_t connectionIndex = 0;
    std::array<std::uint8_t, 18> deviceDescriptor{};  // USB_DEVICE_DESCRIPTOR as it came
    std::uint8_t currentConfigurationValue = 0;
    std::uint8_t speed = 0;
    bool deviceIsHub = false;
    std::uint16_t deviceAddress = 0;
    std::uint32_t numberOfOpenPipes = 0;
    std::uint32_t connectionStatus = usbstatus::kNoDeviceConnected;
};

// An open USB host controller or hub (CreateFile on its path or name).
// Ports are connection indexes, 1 upwards. Closing happens when the object goes.
class UsbHubDevice {
public:
    virtual ~UsbHubDevice() = default;
    // IOCTL_USB_GET_ROOT_HUB_NAME on a host controller.
    virtual Result<std::wstring> rootHubName() = 0;
    // IOCTL_USB_GET_NODE_INFORMATION.
    virtual Result<UsbNodeInformation> nodeInformation() = 0;
    // IOCTL_USB_GET_PORT_CONNECTOR_PROPERTIES: the ConnectionIndex it reports.
    virtual Result<std::uint32_t> connectorIndex(std::uint32_t port) = 0;
    // IOCTL_USB_GET_NODE_CONNECTION_INFORMATION_EX.
    virtual Result<UsbConnectionInformation> connectionInformationEx(std::uint32_t port) = 0;
    // IOCTL_USB_GET_NODE_CONNECTION_INFORMATION (the older request).
    virtual Result<UsbConnectionInformation> connectionInformation(std::uint32_t port) = 0;
    // IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION with the setup packet's
    // wValue, wIndex and wLength: the descriptor bytes that came back (at
    // most length), without the request head.
    virtual Result<std::vector<std::uint8_t>> descriptor(std::uint32_t port, std::uint16_t value,
                                                         std::uint16_t index, std::uint16_t length) = 0;
    // IOCTL_USB_GET_NODE_CONNECTION_DRIVERKEY_NAME.
    virtual Result<std::wstring> driverKeyName(std::uint32_t port) = 0;
    // IOCTL_USB_GET_NODE_CONNECTION_NAME: the name of the hub on that port.
    virtual Result<std::wstring> externalHubName(std::uint32_t port) = 0;
};

class DeviceSetup {
public:
    virtual ~DeviceSetup() = default;

    // SetupDiGetClassDevsW(class, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE).
    virtual Win32Error classDevices(DeviceInterfaceClass cls, std::unique_ptr<DeviceInfoSet>& set) = 0;

    // CM_Get_Child, CM_Get_Sibling: nothing when there is no such node.
    virtual std::optional<DevNode> firstChild(DevNode node) = 0;
    virtual std::optional<DevNode> nextSibling(DevNode node) = 0;
    // CM_Get_Device_IDW into a buffer of bufferChars characters.
    virtual std::optional<std::wstring> deviceInstanceId(DevNode node, std::uint32_t bufferChars) = 0;

    // CreateFileW(GENERIC_WRITE, FILE_SHARE_WRITE, OPEN_EXISTING) on a host
    // controller's interface path.
    virtual Win32Error openUsbController(std::wstring_view devicePath, std::unique_ptr<UsbHubDevice>& hub) = 0;
    // The same on "\\.\" followed by a hub name.
    virtual Win32Error openUsbHub(std::wstring_view hubName, std::unique_ptr<UsbHubDevice>& hub) = 0;
};

}  // namespace pos

#include "devices/usb_device_nodes.h"

namespace pos::usb {
namespace {

constexpr std::uint32_t kPropertyBytes = 520;
constexpr std::uint32_t kInstanceIdChars = 200;  // MAX_DEVICE_ID_LEN
constexpr int kMaxChildren = 1024;                // a guard against a node list that never ends

}  // namespace

void UsbDeviceNodes::indexDevices() {
    devicesIndexed_ = true;
    std::unique_ptr<DeviceInfoSet> set;
    if (setup_.classDevices(DeviceInterfaceClass::UsbDevice, set) != err::kSuccess || !set) return;
    DeviceInfo device;
    for (std::uint32_t i = 0; set->enumDevice(i, device); ++i) {
        if (!set->registryProperty(device, DeviceProperty::DeviceDescription, kPropertyBytes).ok()) continue;
        // The device's own first interface of the class: an index over the
        // whole set would drift as soon as one device has two interfaces.
        DeviceInterface itf;
        if (!set->enumInterface(&device, 0, itf)) continue;
        auto detail = set->interfaceDetail(itf);
        if (!detail.ok()) continue;
        auto driver = set->registryProperty(device, DeviceProperty::Driver, kPropertyBytes);
        if (!driver.ok()) continue;
        devices_.emplace(std::move(driver.value), UsbDeviceNode{std::move(detail.value.path), device.devNode});
    }
}

void UsbDeviceNodes::indexPrinterInterfaces() {
    printersIndexed_ = true;
    std::unique_ptr<DeviceInfoSet> set;
    if (setup_.classDevices(DeviceInterfaceClass::UsbPrint, set) != err::kSuccess || !set) return;
    DeviceInterface itf;
    for (std::uint32_t i = 0; set->enumInterface(nullptr, i, itf); ++i) {
        auto detail = set->interfaceDetail(itf);
        if (!detail.ok()) continue;
        auto driver = set->registryProperty(detail.value.device, DeviceProperty::Driver, kPropertyBytes);
        if (!driver.ok()) continue;
        printerInterfaces_.emplace(std::move(driver.value), std::move(detail.value.path));
    }
}

const UsbDeviceNodes::UsbDeviceNode* UsbDeviceNodes::findDevice(const std::wstring& driverKey) {
    if (!devicesIndexed_) indexDevices();
    const auto it = devices_.find(driverKey);
    return it == devices_.end() ? nullptr : &it->second;
}

const std::wstring* UsbDeviceNodes::findPrinterInterface(const std::wstring& driverKey) {
    if (!printersIndexed_) indexPrinterInterfaces();
    const auto it = printerInterfaces_.find(driverKey);
    return it == printerInterfaces_.end() ? nullptr : &it->second;
}

std::optional<std::wstring> UsbDeviceNodes::childPortName(DevNode node) {
    std::optional<std::wstring> portName;
    std::optional<DevNode> child = setup_.firstChild(node);
    for (int n = 0; child && n < kMaxChildren; ++n, child = setup_.nextSibling(*child)) {
        const auto id = setup_.deviceInstanceId(*child, kInstanceIdChars);
        if (!id) continue;
        const auto amp = id->rfind(L'&');
        portName = amp == std::wstring::npos ? std::wstring() : id->substr(amp + 1);
    }
    return portName;
}

std::optional<std::wstring> UsbDeviceNodes::instanceId(DevNode node) {
    return setup_.deviceInstanceId(node, kInstanceIdChars);
}

}  // namespace pos::usb

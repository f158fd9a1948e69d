// Matching a USB device found on a hub port with its device node, by driver
// key name: the USB device interface path, the printer class interface path,
// and the port name that the node's print-class child carries.
//
// The device sets are read once per walk, on the first printer, and indexed
// by driver key, so a walk costs the same per printer however many USB
// devices the machine has. The first device with a key wins.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace pos::usb {

class UsbDeviceNodes {
public:
    explicit UsbDeviceNodes(DeviceSetup& setup) : setup_(setup) {}

    struct UsbDeviceNode {
        std::wstring interfacePath;
        DevNode node = 0;
    };
    // The present USB device (one that has a device description) with this
    // driver key (exact match).
    [[nodiscard]] const UsbDeviceNode* findDevice(const std::wstring& driverKey);
    // The USB printer class interface of the device with this driver key.
    [[nodiscard]] const std::wstring* findPrinterInterface(const std::wstring& driverKey);

    // The port name the node's children give: the text after the last "&" of
    // the last child's instance id (empty when it has none). Nothing when the
    // node has no child whose id could be read.
    [[nodiscard]] std::optional<std::wstring> childPortName(DevNode node);
    // The node's device instance id.
    [[nodiscard]] std::optional<std::wstring> instanceId(DevNode node);

private:
    void indexDevices();
    void indexPrinterInterfaces();

    DeviceSetup& setup_;
    bool devicesIndexed_ = false;
    bool printersIndexed_ = false;
    std::map<std::wstring, UsbDeviceNode> devices_;
    std::map<std::wstring, std::wstring> printerInterfaces_;
};

}  // namespace pos::usb

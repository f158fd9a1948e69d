// State of the simulated machine's DeviceSetup service, filled by the scenario's
// <devices> section: device nodes with their interfaces, and the USB tree of
// host controllers, hubs and devices with their raw descriptors.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/device_setup.h"

namespace pos::sim {

// One configuration manager device node. Empty texts are properties the
// device does not answer.
struct SimDevNode {
    std::wstring instanceId;
    std::wstring driverKey;     // SPDRP_DRIVER
    std::wstring description;   // SPDRP_DEVICEDESC
    std::wstring hardwareId;    // SPDRP_HARDWAREID
    std::vector<std::pair<DeviceInterfaceClass, std::wstring>> interfaces;  // class, path
    std::vector<std::size_t> children;  // node indexes, in CM_Get_Child / CM_Get_Sibling order
    int parent = -1;                    // node index
    bool hasDeviceKey = false;          // SetupDiOpenDevRegKey succeeds
    std::map<std::wstring, std::wstring> deviceKeyValues;  // lower-case name -> text ("portname")
};

// A device on a hub port.
struct SimUsbDevice {
    std::vector<std::uint8_t> deviceDescriptor;   // padded or cut to 18 bytes when reported
    std::vector<std::uint8_t> configDescriptor;   // the whole active configuration
    std::map<std::pair<std::uint8_t, std::uint16_t>, std::vector<std::uint8_t>> strings;  // (index, language)
    std::wstring driverKey;                        // empty: the request fails
    std::uint32_t connectionStatus = usbstatus::kDeviceConnected;
    std::uint8_t speed = 2;                        // high speed
    int hub = -1;                                  // the hub it is, when it is one
};

struct SimUsbHub {
    std::wstring name;            // what IOCTL_USB_GET_ROOT_HUB_NAME / NODE_CONNECTION_NAME answer
    std::vector<int> ports;       // device index per port (1 upwards), -1 for an empty port
};

struct SimUsbController {
    std::wstring path;            // the host controller interface path
    int rootHub = -1;
};

struct SimDevicesState {
    std::vector<SimDevNode> nodes;             // DevNode = index + 1
    std::vector<SimUsbController> controllers;
    std::vector<SimUsbHub> hubs;
    std::vector<SimUsbDevice> usbDevices;
    std::map<std::wstring, int> hubsByName;    // lower-case name -> hub
    std::uint64_t calls = 0;                   // platform calls made, for benchmarks
    // The threads that opened a USB controller or hub or sent it a request:
    // a test asks whether its window's thread was one of them.
    std::set<std::thread::id> usbRequestThreads;
    // Called before each of those calls, outside the machine's lock: a test
    // holds a walk there.
    std::function<void()> beforeUsbRequest;

    [[nodiscard]] SimDevNode* node(DevNode n) noexcept {
        return n >= 1 && n <= nodes.size() ? &nodes[n - 1] : nullptr;
    }
};

}  // namespace pos::sim

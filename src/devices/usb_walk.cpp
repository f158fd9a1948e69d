#include "devices/usb_walk.h"

#include <algorithm>
#include <set>

#include "base/device_text.h"
#include "base/text.h"
#include "devices/usb_descriptors.h"
#include "devices/usb_device_nodes.h"
#include "devices/usb_strings.h"
#include "devices/usb_port_name.h"

namespace pos {
namespace {

constexpr std::size_t kMaxControllerPathChars = 519;  // its narrow form must stay under 520 bytes
constexpr std::size_t kMaxHubNameChars = 255;
constexpr int kMaxHubDepth = 7;                       // root hub plus the tiers USB allows, and one spare
constexpr std::uint16_t kConfigurationRequest = 0x0200;
constexpr std::uint16_t kConfigurationHeadLength = 9;

// What one port of a hub told about its device.
struct PortFindings {
    std::optional<std::uint32_t> connectionIndex;
    usb::DeviceDescriptorFields device;
    std::vector<usb::FetchedString> strings;
    std::optional<std::uint8_t> lastInterfaceClass;  // known only when the strings could be fetched
    std::optional<std::wstring> driverKey;
};

class UsbWalk {
public:
    UsbWalk(const UsbServices& usb, std::vector<UsbPrinterRecord>& records, const StopToken& stop)
        : registry_(usb.registry), setup_(usb.deviceSetup), nodes_(setup_), records_(records), stop_(stop) {}

    void run() {
        std::unique_ptr<DeviceInfoSet> set;
        if (setup_.classDevices(DeviceInterfaceClass::UsbHostController, set) != err::kSuccess || !set) return;
        DeviceInfo device;
        for (std::uint32_t i = 0; set->enumDevice(i, device); ++i) {
            DeviceInterface itf;
            for (std::uint32_t j = 0; set->enumInterface(&device, j, itf); ++j) {
                if (stop_.stopRequested()) return;
                const auto detail = set->interfaceDetail(itf);
                if (detail.ok()) walkController(detail.value.path);
            }
        }
    }

private:
    void walkController(const std::wstring& path) {
        if (path.size() > kMaxControllerPathChars) return;
        std::unique_ptr<UsbHubDevice> controller;
        if (setup_.openUsbController(path, controller) != err::kSuccess || !controller) return;
        const auto rootHub = controller->rootHubName();
        if (rootHub.ok()) walkHub(rootHub.value, 0);
    }

    void walkHub(const std::wstring& name, int depth) {
        if (name.empty() || name.size() > kMaxHubNameChars || depth > kMaxHubDepth) return;
        // A hub that names a hub already on the way down would never end.
        if (!visiting_.insert(toLowerAscii(name)).second) return;
        std::unique_ptr<UsbHubDevice> hub;
        if (setup_.openUsbHub(name, hub) == err::kSuccess && hub) {
            const auto node = hub->nodeInformation();
            if (node.ok())
                for (std::uint32_t port = 1; port <= node.value.numberOfPorts && !stop_.stopRequested(); ++port)
                    walkPort(*hub, port, depth);
        }
        visiting_.erase(toLowerAscii(name));
    }

    void walkPort(UsbHubDevice& hub, std::uint32_t port, int depth) {
        PortFindings found;
        if (const auto c = hub.connectorIndex(port); c.ok()) found.connectionIndex = c.value;

        auto info = hub.connectionInformationEx(port);
        if (!info.ok()) info = hub.connectionInformation(port);
        if (!info.ok()) return;
        found.device = usb::readDeviceDescriptor(info.value.deviceDescriptor);

        if (info.value.connectionStatus == usbstatus::kDeviceConnected) readStrings(hub, port, found);

        if (const auto key = hub.driverKeyName(port); key.ok()) found.driverKey = key.value;

        if (info.value.deviceIsHub) {
            const auto name = hub.externalHubName(port);
            if (name.ok()) walkHub(name.value, depth + 1);
            return;
        }
        if (!found.driverKey || found.lastInterfaceClass != usb::kPrinterClass) return;
        if (auto record = buildRecord(found)) records_.push_back(std::move(*record));
    }

    // The configuration descriptor, then the strings the device and its
    // configuration name. The last interface is taken from the same pass.
    void readStrings(UsbHubDevice& hub, std::uint32_t port, PortFindings& found) {
        usb::ConfigurationSummary config;
        const auto head = hub.descriptor(port, kConfigurationRequest, 0, kConfigurationHeadLength);
        if (head.ok()) {
            const auto total = usb::configurationTotalLength(head.value);
            if (total && *total > 8) {
                const auto whole = hub.descriptor(port, kConfigurationRequest, 0, *total);
                if (whole.ok() && whole.value.size() == *total) config = usb::walkConfiguration(whole.value);
            }
        }
        std::vector<std::uint8_t> indexes;
        for (std::uint8_t i : {found.device.iManufacturer, found.device.iProduct, found.device.iSerialNumber})
            if (i != 0 && std::find(indexes.begin(), indexes.end(), i) == indexes.end()) indexes.push_back(i);
        for (std::uint8_t i : config.stringIndexes)
            if (std::find(indexes.begin(), indexes.end(), i) == indexes.end()) indexes.push_back(i);
        if (indexes.empty()) return;
        if (config.hasVideoInterface)
            for (std::uint8_t i = 1; i <= 31; ++i)
                if (std::find(indexes.begin(), indexes.end(), i) == indexes.end()) indexes.push_back(i);

        auto strings = usb::fetchStrings(hub, port, indexes);
        if (!strings) return;
        found.strings = std::move(*strings);
        if (config.lastInterface) found.lastInterfaceClass = usb::interfaceClass(*config.lastInterface);
    }

    // Nothing for a device without an interface path: the driver key is
    // no path to open, and a relative name would be looked up in the
    // current folder.
    std::optional<UsbPrinterRecord> buildRecord(const PortFindings& found) {
        const std::wstring& driverKey = *found.driverKey;
        const auto* node = nodes_.findDevice(driverKey);
        if (!node || node->interfacePath.empty()) return std::nullopt;
        UsbPrinterRecord r;
        if (found.connectionIndex) r.portName = L"USB" + zeroPadded(*found.connectionIndex, 3);
        r.vendorId = found.device.vendorId;
        r.productId = found.device.productId;
        r.vidPidText = usb::vidPidText(r.vendorId, r.productId);
        // The device's own words, fit for every list and log they reach.
        r.manufacturer = deviceText(usb::pickString(found.strings, found.device.iManufacturer));
        r.product = deviceText(usb::pickString(found.strings, found.device.iProduct));
        r.serialNumber = deviceText(usb::pickString(found.strings, found.device.iSerialNumber));

        r.devicePath = node->interfacePath;
        if (auto child = nodes_.childPortName(node->node)) r.portName = std::move(*child);
        if (r.portName.empty()) {
            // The printer interface's "Port Number" is kept under the USB
            // device's own instance id.
            if (const auto id = nodes_.instanceId(node->node)) {
                std::wstring hashed = *id;
                std::replace(hashed.begin(), hashed.end(), L'\\', L'#');
                std::wstring portName;
                if (LookupUsbPortName(registry_, hashed, portName)) r.portName = std::move(portName);
            }
        }
        if (const auto* itf = nodes_.findPrinterInterface(driverKey)) r.printerInterfacePath = *itf;
        return r;
    }

    Registry& registry_;
    DeviceSetup& setup_;
    usb::UsbDeviceNodes nodes_;
    std::vector<UsbPrinterRecord>& records_;
    std::set<std::wstring> visiting_;
    const StopToken& stop_;
};

}  // namespace

void WalkUsbPrinters(const UsbServices& usb, std::vector<UsbPrinterRecord>& records, const StopToken& stop) {
    UsbWalk(usb, records, stop).run();
}

}  // namespace pos

/*
 * Simulated SetupAPI, configuration manager and USB hub queries over the machine's device tree. A
 * device information set snapshots, when it is made, the nodes that have interfaces of one class,
 * and it answers enumeration, interface detail, property, instance id and hardware key calls by
 * index into that snapshot. A devnode handle is a node index plus one. USB controllers and hubs
 * open as hub devices that answer the USB IOCTLs from the scenario's controller, hub and USB
 * device tables. Each of those calls first notes the calling thread and lets a test hold it. Most
 * calls take the machine's mutex, add to its call count and can be failed by a scripted fault
 * named after the Win32 call.
 */
#include "platform/sim/sim_device_setup.h"

#include <algorithm>

#include "base/text.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

using err::kGenFailure;

// These names form the fault subjects for registry properties, and an unknown value gives an empty
// name.
const wchar_t* propertyName(DeviceProperty p) noexcept {
    switch (p) {
        case DeviceProperty::Driver: return L"Driver";
        case DeviceProperty::DeviceDescription: return L"DeviceDesc";
        case DeviceProperty::HardwareId: return L"HardwareId";
    }
    return L"";
}

// Bytes a text and its terminator take in UTF-16.
std::uint64_t utf16Bytes(std::wstring_view text) {
    // Counting starts at 1 for the terminator, and a character above 0xFFFF counts as a surrogate
    // pair. Example: L"COM3" needs 5 units, which is 10 bytes.
    std::uint64_t units = 1;
    for (wchar_t c : text) units += (static_cast<std::uint32_t>(c) >> 16) != 0 ? 2 : 1;
    return units * 2;
}

// A snapshot of the devices that have an interface of one class, taken when
// the set is made, as SetupDiGetClassDevsW does.
class SimDeviceInfoSet final : public DeviceInfoSet {
public:
    // This runs under the lock that classDevices holds. Nodes are walked in order, so each
    // device's matching interfaces end up next to each other in interfaces_. Example: node 0 with
    // matching interfaces at 0 and 2, and node 2 with one at 0, gives devices_ {0,2},
    // firstInterface_ {0,2} and interfaces_ {(0,0),(0,2),(1,0)}.
    SimDeviceInfoSet(SimMachine& m, DeviceInterfaceClass cls)
        : m_(m), count_(m.handles, L"device information set", std::wstring(L"SetupDiGetClassDevsW ") + interfaceClassName(cls)) {
        for (std::size_t n = 0; n < m.devices.nodes.size(); ++n) {
            const auto& node = m.devices.nodes[n];
            bool any = false;
            for (std::size_t i = 0; i < node.interfaces.size(); ++i) {
                if (node.interfaces[i].first != cls) continue;
                if (!any) {
                    devices_.push_back(n);
                    firstInterface_.push_back(interfaces_.size());
                }
                any = true;
                // devices_.size() - 1 is the slot of the device just added or already listed for
                // this node.
                interfaces_.push_back({devices_.size() - 1, i});
            }
        }
    }

    bool enumDevice(std::uint32_t index, DeviceInfo& device) override {
        std::lock_guard lock(m_.mutex);
        ++m_.devices.calls;
        if (index >= devices_.size()) return false;
        // The slot is the position in this set, and the devnode is the node index plus one.
        device = DeviceInfo{index, static_cast<DevNode>(devices_[index] + 1)};
        return true;
    }

    bool enumInterface(const DeviceInfo* device, std::uint32_t index, DeviceInterface& out) override {
        std::lock_guard lock(m_.mutex);
        ++m_.devices.calls;
        // Without a device, the index walks every interface in the set.
        if (!device) {
            if (index >= interfaces_.size()) return false;
            out = DeviceInterface{index};
            return true;
        }
        // A device's interfaces lie together, from its first one on.
        if (device->slot >= firstInterface_.size()) return false;
        const std::size_t i = firstInterface_[device->slot] + index;
        // The second check stops the walk at the next device's interfaces. Example: in the set
        // above, device slot 0 with index 2 reaches entry 2, which belongs to slot 1, so
        // enumeration ends.
        if (i >= interfaces_.size() || interfaces_[i].device != device->slot) return false;
        out = DeviceInterface{static_cast<std::uint32_t>(i)};
        return true;
    }

    Result<DeviceInterfaceDetail> interfaceDetail(const DeviceInterface& itf) override {
        std::lock_guard lock(m_.mutex);
        ++m_.devices.calls;
        if (itf.slot >= interfaces_.size()) return Result<DeviceInterfaceDetail>::failure(err::kInvalidParameter);
        const auto& ref = interfaces_[itf.slot];
        const std::size_t n = devices_[ref.device];
        const std::wstring& path = m_.devices.nodes[n].interfaces[ref.interfaceIndex].second;
        // The fault subject is the interface's device path.
        if (auto e = m_.faults.take(L"SetupDiGetDeviceInterfaceDetailW", path))
            return Result<DeviceInterfaceDetail>::failure(*e);
        return Result<DeviceInterfaceDetail>::success(
            DeviceInterfaceDetail{path, DeviceInfo{static_cast<std::uint32_t>(ref.device), static_cast<DevNode>(n + 1)}});
    }

    Result<std::wstring> registryProperty(const DeviceInfo& device, DeviceProperty property,
                                          std::uint32_t bufferBytes) override {
        std::lock_guard lock(m_.mutex);
        ++m_.devices.calls;
        const SimDevNode* node = m_.devices.node(device.devNode);
        if (!node) return Result<std::wstring>::failure(err::kInvalidParameter);
        // The fault subject is "<instance id>#<property name>", for example ending in
        // "#HardwareId".
        if (auto e = m_.faults.take(L"SetupDiGetDeviceRegistryPropertyW",
                                    node->instanceId + L"#" + propertyName(property)))
            return Result<std::wstring>::failure(*e);
        const std::wstring& value = property == DeviceProperty::Driver              ? node->driverKey
                                    : property == DeviceProperty::DeviceDescription ? node->description
                                                                                    : node->hardwareId;
        // An empty value counts as an absent property.
        if (value.empty()) return Result<std::wstring>::failure(err::kInvalidData);
        // A multi-string property also needs its second terminator.
        const std::uint64_t need = utf16Bytes(value) + (property == DeviceProperty::HardwareId ? 2 : 0);
        if (need > bufferBytes) return Result<std::wstring>::failure(err::kInsufficientBuffer);
        return Result<std::wstring>::success(value);
    }

    Result<std::wstring> instanceId(const DeviceInfo& device, std::uint32_t bufferChars) override {
        std::lock_guard lock(m_.mutex);
        ++m_.devices.calls;
        const SimDevNode* node = m_.devices.node(device.devNode);
        if (!node) return Result<std::wstring>::failure(err::kInvalidParameter);
        if (auto e = m_.faults.take(L"SetupDiGetDeviceInstanceIdW", node->instanceId))
            return Result<std::wstring>::failure(*e);
        // bufferChars counts characters, so it is doubled to compare with the byte count, which
        // includes the terminator.
        if (utf16Bytes(node->instanceId) > std::uint64_t{bufferChars} * 2)
            return Result<std::wstring>::failure(err::kInsufficientBuffer);
        return Result<std::wstring>::success(node->instanceId);
    }

    Win32Error openDeviceKey(const DeviceInfo& device, std::unique_ptr<RegistryKey>& key) override;

private:
    struct InterfaceRef {
        std::size_t device;          // position in devices_
        std::size_t interfaceIndex;  // position in the node's interfaces
    };
    SimMachine& m_;
    SimHandleCount count_;
    std::vector<std::size_t> devices_;  // node indexes
    std::vector<std::size_t> firstInterface_;  // per device: its first entry in interfaces_
    std::vector<InterfaceRef> interfaces_;
};

// A device's hardware key: the values the scenario gave it, read-only.
class SimDeviceKey final : public RegistryKey {
public:
    SimDeviceKey(SimMachine& m, const std::wstring& instanceId, std::map<std::wstring, std::wstring> values)
        : count_(m.handles, L"registry key", L"SetupDiOpenDevRegKey " + instanceId), values_(std::move(values)) {}

    Result<std::wstring> readString(std::wstring_view name, std::uint32_t bufferBytes) override {
        // The name is lower-cased before the lookup, so only lower-case keys in the map can ever
        // match.
        const auto it = values_.find(toLowerAscii(name));
        if (it == values_.end()) return Result<std::wstring>::failure(err::kFileNotFound);
        // The buffer must hold the text and its terminator, or the read fails with more data.
        if (utf16Bytes(it->second) > bufferBytes) return Result<std::wstring>::failure(err::kMoreData);
        return Result<std::wstring>::success(it->second);
    }
    Result<std::uint32_t> readDword(std::wstring_view name) override {
        // Every value here is a string, so a present name read as a DWORD fails with invalid data
        // rather than not found.
        return Result<std::uint32_t>::failure(values_.count(toLowerAscii(name)) ? err::kInvalidData
                                                                               : err::kFileNotFound);
    }

private:
    SimHandleCount count_;
    std::map<std::wstring, std::wstring> values_;
};

Win32Error SimDeviceInfoSet::openDeviceKey(const DeviceInfo& device, std::unique_ptr<RegistryKey>& key) {
    // The key is cleared first so that every failure leaves it empty.
    key.reset();
    std::lock_guard lock(m_.mutex);
    ++m_.devices.calls;
    const SimDevNode* node = m_.devices.node(device.devNode);
    if (!node) return err::kInvalidParameter;
    if (auto e = m_.faults.take(L"SetupDiOpenDevRegKey", node->instanceId)) return *e;
    if (!node->hasDeviceKey) return err::kFileNotFound;
    // The node's values are copied into the key.
    key = std::make_unique<SimDeviceKey>(m_, node->instanceId, node->deviceKeyValues);
    return err::kSuccess;
}

// Notes the calling thread and lets a test hold the call (outside the lock).
void arriveAtUsbRequest(SimMachine& m) {
    // The hook is copied under the lock and run after releasing it, so a hold that blocks does not
    // lock other threads out of the machine. The thread is recorded even when no hook is set.
    std::function<void()> hold;
    {
        std::lock_guard lock(m.mutex);
        m.devices.usbRequestThreads.insert(std::this_thread::get_id());
        hold = m.devices.beforeUsbRequest;
    }
    if (hold) hold();
}

// A host controller (hub < 0: only the root hub name answers) or a hub.
class SimUsbHubDevice final : public UsbHubDevice {
public:
    // A host controller is made with a controller index and hub -1, and a hub is made with
    // controller -1 and a hub index.
    SimUsbHubDevice(SimMachine& m, int controller, int hub, std::wstring path)
        : m_(m), count_(m.handles, L"USB hub file", L"CreateFileW " + path), controller_(controller), hub_(hub) {}

    Result<std::wstring> rootHubName() override {
        arriveAtUsbRequest(m_);
        std::lock_guard lock(m_.mutex);
        ++m_.devices.calls;
        if (auto e = fault(L"IOCTL_USB_GET_ROOT_HUB_NAME", 0)) return Result<std::wstring>::failure(*e);
        // Only a controller answers the root hub name, so a hub gets invalid function.
        if (controller_ < 0) return Result<std::wstring>::failure(err::kInvalidFunction);
        const int root = m_.devices.controllers[static_cast<std::size_t>(controller_)].rootHub;
        // A negative root index marks a controller without a root hub.
        if (root < 0) return Result<std::wstring>::failure(kGenFailure);
        return Result<std::wstring>::success(m_.devices.hubs[static_cast<std::size_t>(root)].name);
    }

    Result<UsbNodeInformation> nodeInformation() override {
        arriveAtUsbRequest(m_);
        std::lock_guard lock(m_.mutex);
        ++m_.devices.calls;
        if (auto e = fault(L"IOCTL_USB_GET_NODE_INFORMATION", 0)) return Result<UsbNodeInformation>::failure(*e);
        const SimUsbHub* h = hub();
        if (!h) return Result<UsbNodeInformation>::failure(err::kInvalidFunction);
        return Result<UsbNodeInformation>::success(
            UsbNodeInformation{true, static_cast<std::uint8_t>(std::min<std::size_t>(h->ports.size(), 255))});
    }

    Result<std::uint32_t> connectorIndex(std::uint32_t port) override {
        arriveAtUsbRequest(m_);
        std::lock_guard lock(m_.mutex);
        ++m_.devices.calls;
        if (auto e = fault(L"IOCTL_USB_GET_PORT_CONNECTOR_PROPERTIES", port))
            return Result<std::uint32_t>::failure(*e);
        // Ports are numbered from 1 to the hub's port count.
        if (!validPort(port)) return Result<std::uint32_t>::failure(err::kInvalidParameter);
        // The connector index always equals the port number.
        return Result<std::uint32_t>::success(port);
    }

    Result<UsbConnectionInformation> connectionInformationEx(std::uint32_t port) override {
        return connection(L"IOCTL_USB_GET_NODE_CONNECTION_INFORMATION_EX", port);
    }
    Result<UsbConnectionInformation> connectionInformation(std::uint32_t port) override {
        return connection(L"IOCTL_USB_GET_NODE_CONNECTION_INFORMATION", port);
    }

    Result<std::vector<std::uint8_t>> descriptor(std::uint32_t port, std::uint16_t value, std::uint16_t index,
                                                 std::uint16_t length) override {
        using R = Result<std::vector<std::uint8_t>>;
        arriveAtUsbRequest(m_);
        std::lock_guard lock(m_.mutex);
        ++m_.devices.calls;
        if (auto e = fault(L"IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION", port)) return R::failure(*e);
        const SimUsbDevice* d = device(port);
        if (!d) return R::failure(kGenFailure);
        const std::vector<std::uint8_t>* bytes = nullptr;
        // The high byte of value selects the descriptor type and the low byte its index. Type 1 is
        // the device descriptor, and type 2 is the configuration descriptor at index 0 only. Type
        // 3 is a string keyed by the low byte together with the request's index. Example: value
        // 0x0302 asks for string 2 under the given index.
        switch (value >> 8) {
            case 1: bytes = &d->deviceDescriptor; break;
            case 2:
                if ((value & 0xFF) == 0) bytes = &d->configDescriptor;
                break;
            case 3: {
                const auto it = d->strings.find({static_cast<std::uint8_t>(value & 0xFF), index});
                if (it != d->strings.end()) bytes = &it->second;
                break;
            }
            default: break;
        }
        // A missing or empty descriptor fails with general failure.
        if (!bytes || bytes->empty()) return R::failure(kGenFailure);
        // A longer descriptor is cut to the requested length. Example: asking for 9 bytes of a
        // 34-byte configuration descriptor returns 9.
        const std::size_t n = std::min<std::size_t>(bytes->size(), length);
        return R::success(std::vector<std::uint8_t>(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(n)));
    }

    Result<std::wstring> driverKeyName(std::uint32_t port) override {
        arriveAtUsbRequest(m_);
        std::lock_guard lock(m_.mutex);
        ++m_.devices.calls;
        if (auto e = fault(L"IOCTL_USB_GET_NODE_CONNECTION_DRIVERKEY_NAME", port))
            return Result<std::wstring>::failure(*e);
        const SimUsbDevice* d = device(port);
        if (!d || d->driverKey.empty()) return Result<std::wstring>::failure(kGenFailure);
        return Result<std::wstring>::success(d->driverKey);
    }

    Result<std::wstring> externalHubName(std::uint32_t port) override {
        arriveAtUsbRequest(m_);
        std::lock_guard lock(m_.mutex);
        ++m_.devices.calls;
        if (auto e = fault(L"IOCTL_USB_GET_NODE_CONNECTION_NAME", port)) return Result<std::wstring>::failure(*e);
        const SimUsbDevice* d = device(port);
        // Only a device that is itself a hub has a name to return.
        if (!d || d->hub < 0) return Result<std::wstring>::failure(err::kInvalidParameter);
        return Result<std::wstring>::success(m_.devices.hubs[static_cast<std::size_t>(d->hub)].name);
    }

private:
    const SimUsbHub* hub() const {
        return hub_ >= 0 ? &m_.devices.hubs[static_cast<std::size_t>(hub_)] : nullptr;
    }
    bool validPort(std::uint32_t port) const {
        const SimUsbHub* h = hub();
        return h && port >= 1 && port <= h->ports.size();
    }
    const SimUsbDevice* device(std::uint32_t port) const {
        if (!validPort(port)) return nullptr;
        // Each port holds an index into usbDevices, or a negative value for an empty port.
        const int d = hub()->ports[port - 1];
        if (d < 0) return nullptr;
        const SimUsbDevice& dev = m_.devices.usbDevices[static_cast<std::size_t>(d)];
        // A device that is not connected counts as absent for descriptor, driver key and hub name
        // queries, though connection information still reports it.
        return dev.connectionStatus == usbstatus::kDeviceConnected ? &dev : nullptr;
    }
    // Faults name the hub and the port: "<hub name>:<port>" (port 0: the hub itself).
    std::optional<Win32Error> fault(const wchar_t* op, std::uint32_t port) {
        // For a controller the subject is its device path, and for a hub it is the hub's name.
        // Example: port 3 of hub "HUB1" gives "HUB1:3".
        std::wstring subject = controller_ >= 0 && hub_ < 0
                                   ? m_.devices.controllers[static_cast<std::size_t>(controller_)].path
                                   : hub()->name;
        if (port != 0) subject += L":" + decimal(port);
        return m_.faults.take(op, subject);
    }

    Result<UsbConnectionInformation> connection(const wchar_t* op, std::uint32_t port) {
        using R = Result<UsbConnectionInformation>;
        arriveAtUsbRequest(m_);
        std::lock_guard lock(m_.mutex);
        ++m_.devices.calls;
        if (auto e = fault(op, port)) return R::failure(*e);
        if (!validPort(port)) return R::failure(err::kInvalidParameter);
        UsbConnectionInformation info;
        info.connectionIndex = port;
        const int d = hub()->ports[port - 1];
        // An empty port still succeeds, with only the connection index filled in.
        if (d < 0) return R::success(info);
        const SimUsbDevice& dev = m_.devices.usbDevices[static_cast<std::size_t>(d)];
        // At most 18 bytes are copied, the size of a USB device descriptor.
        std::copy_n(dev.deviceDescriptor.begin(), std::min<std::size_t>(dev.deviceDescriptor.size(), 18),
                    info.deviceDescriptor.begin());
        info.connectionStatus = dev.connectionStatus;
        info.deviceIsHub = dev.hub >= 0;
        info.speed = dev.speed;
        info.currentConfigurationValue = 1;
        // The address is the device's table index plus one, so every device gets a distinct
        // address that is never zero.
        info.deviceAddress = static_cast<std::uint16_t>(d + 1);
        return R::success(info);
    }

    SimMachine& m_;
    SimHandleCount count_;
    int controller_;
    int hub_;
};

}  // namespace

// These names serve as fault subjects for SetupDiGetClassDevsW and in the handle labels of device
// information sets.
const wchar_t* interfaceClassName(DeviceInterfaceClass cls) noexcept {
    switch (cls) {
        case DeviceInterfaceClass::UsbHostController: return L"usbhostcontroller";
        case DeviceInterfaceClass::UsbDevice: return L"usbdevice";
        case DeviceInterfaceClass::UsbPrint: return L"usbprint";
        case DeviceInterfaceClass::ComPort: return L"comport";
    }
    return L"";
}

Win32Error SimDeviceSetup::classDevices(DeviceInterfaceClass cls, std::unique_ptr<DeviceInfoSet>& set) {
    set.reset();
    std::lock_guard lock(m_.mutex);
    ++m_.devices.calls;
    if (auto e = m_.faults.take(L"SetupDiGetClassDevsW", interfaceClassName(cls))) return *e;
    // The snapshot is taken here, so devices added later do not appear in this set.
    set = std::make_unique<SimDeviceInfoSet>(m_, cls);
    return err::kSuccess;
}

std::optional<DevNode> SimDeviceSetup::firstChild(DevNode node) {
    std::lock_guard lock(m_.mutex);
    ++m_.devices.calls;
    const SimDevNode* n = m_.devices.node(node);
    if (!n || n->children.empty()) return std::nullopt;
    // Children are stored as node indexes, and adding one turns an index into a devnode.
    return static_cast<DevNode>(n->children.front() + 1);
}

std::optional<DevNode> SimDeviceSetup::nextSibling(DevNode node) {
    std::lock_guard lock(m_.mutex);
    ++m_.devices.calls;
    const SimDevNode* n = m_.devices.node(node);
    // A root node (parent < 0) has no siblings.
    if (!n || n->parent < 0) return std::nullopt;
    const auto& siblings = m_.devices.nodes[static_cast<std::size_t>(n->parent)].children;
    // The node is found among its parent's children so the one after it can be returned, and the
    // last child has no next sibling.
    const auto it = std::find(siblings.begin(), siblings.end(), static_cast<std::size_t>(node - 1));
    if (it == siblings.end() || it + 1 == siblings.end()) return std::nullopt;
    return static_cast<DevNode>(*(it + 1) + 1);
}

std::optional<std::wstring> SimDeviceSetup::deviceInstanceId(DevNode node, std::uint32_t bufferChars) {
    std::lock_guard lock(m_.mutex);
    ++m_.devices.calls;
    const SimDevNode* n = m_.devices.node(node);
    if (!n) return std::nullopt;
    // This call returns no Win32 error, so a fault only makes it fail and its error value is
    // dropped.
    if (m_.faults.take(L"CM_Get_Device_IDW", n->instanceId)) return std::nullopt;
    // The buffer must hold the id plus its terminator. Example: a 10-character id needs 11.
    if (n->instanceId.size() + 1 > bufferChars) return std::nullopt;  // CR_BUFFER_SMALL
    return n->instanceId;
}

Win32Error SimDeviceSetup::openUsbController(std::wstring_view devicePath, std::unique_ptr<UsbHubDevice>& hub) {
    hub.reset();
    // The thread is noted before the lock and the fault check, so failed opens also record it.
    arriveAtUsbRequest(m_);
    std::lock_guard lock(m_.mutex);
    ++m_.devices.calls;
    if (auto e = m_.faults.take(L"CreateFileW", devicePath)) return *e;
    for (std::size_t c = 0; c < m_.devices.controllers.size(); ++c) {
        if (!equalsNoCase(m_.devices.controllers[c].path, devicePath)) continue;
        hub = std::make_unique<SimUsbHubDevice>(m_, static_cast<int>(c), -1, std::wstring(devicePath));
        return err::kSuccess;
    }
    return err::kFileNotFound;
}

Win32Error SimDeviceSetup::openUsbHub(std::wstring_view hubName, std::unique_ptr<UsbHubDevice>& hub) {
    hub.reset();
    arriveAtUsbRequest(m_);
    std::lock_guard lock(m_.mutex);
    ++m_.devices.calls;
    // The hub name comes without the "\\.\" prefix, which is added to form the path for the fault
    // subject and the handle label.
    if (auto e = m_.faults.take(L"CreateFileW", L"\\\\.\\" + std::wstring(hubName))) return *e;
    // hubsByName is searched with the lower-cased hub name.
    const auto it = m_.devices.hubsByName.find(toLowerAscii(hubName));
    if (it == m_.devices.hubsByName.end()) return err::kFileNotFound;
    hub = std::make_unique<SimUsbHubDevice>(m_, -1, it->second, L"\\\\.\\" + std::wstring(hubName));
    return err::kSuccess;
}

}  // namespace pos::sim

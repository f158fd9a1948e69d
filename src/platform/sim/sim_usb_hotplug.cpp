// Plugging USB devices in and out of the simulated machine while it runs.
#include "base/text.h"
#include "platform/sim/scenario_sections.h"
#include "platform/sim/sim_machine.h"
#include "formats/xml/xml_document.h"

namespace pos::sim {

void SimMachine::setUsbListener(UsbListener listener) {
    std::lock_guard lock(usbListenerMutex_);
    usbListener_ = std::move(listener);
}

// Called outside every lock: the listener may wait for a window's thread.
void SimMachine::tellUsbListener(bool arrived, const std::wstring& interfacePath) {
    UsbListener listener;
    {
        std::lock_guard lock(usbListenerMutex_);
        listener = usbListener_;
    }
    if (listener) listener(arrived, interfacePath);
}

std::optional<std::wstring> SimMachine::plugUsbDevice(const std::wstring& hubName, int port,
                                                      const std::string& deviceXml, std::wstring* error) {
    const tk::XmlParseResult doc = tk::parseXml(deviceXml);
    ScenarioContext ctx{*this, {}, {}};
    std::wstring path;
    if (!doc.ok) ctx.fail(L"the device is not XML: " + doc.error);
    else if (sim::plugUsbDevice(ctx, hubName, port, doc.root, path)) {
        if (!path.empty()) tellUsbListener(true, path);
        return path;
    }
    if (error) *error = ctx.error;
    return std::nullopt;
}

bool SimMachine::unplugUsbDevice(const std::wstring& interfacePath) {
    {
        std::lock_guard lock(mutex);
        SimDevNode* node = nullptr;
        for (SimDevNode& n : devices.nodes)
            for (const auto& [cls, path] : n.interfaces)
                if (cls == DeviceInterfaceClass::UsbDevice && equalsNoCase(path, interfacePath)) node = &n;
        if (!node) return false;
        // The tree entry is the device whose driver key the node carries.
        for (SimUsbHub& hub : devices.hubs)
            for (int& slot : hub.ports)
                if (slot >= 0 && devices.usbDevices[static_cast<std::size_t>(slot)].driverKey == node->driverKey) slot = -1;
        node->interfaces.clear();
        for (std::size_t child : node->children) devices.nodes[child].interfaces.clear();
    }
    tellUsbListener(false, interfacePath);
    return true;
}

}  // namespace pos::sim

/*
 * Lists the attached USB printers from the hub walk. When the walk finds none and was not stopped,
 * it uses the device installer's printer interfaces alone, whose records take their port name from
 * the registry and their vid/pid text from the instance id.
 */
#include <algorithm>

#include "devices/usb_port_name.h"
#include "devices/usb_walk.h"
#include "ports/usb_port_mapping.h"

namespace pos {
namespace {

constexpr std::uint32_t kInstanceIdChars = 256;
constexpr std::uint32_t kPropertyBytes = 520;

// "USB\VID_0483&PID_5720\A5B6C7" gives "VID_0483 PID_5720"; an id without a
// second component gives itself.
std::wstring fallbackVidPidText(const std::wstring& instanceId) {
    // Tracing "USB\VID_0483&PID_5720\A5B6C7": the first separator is at index 3 and the second
    // follows PID_5720, so the middle component is taken and each & becomes a space.
    const auto first = instanceId.find(L'\\');
    if (first == std::wstring::npos) return instanceId;
    const auto second = instanceId.find(L'\\', first + 1);
    std::wstring part = instanceId.substr(first + 1, second == std::wstring::npos ? std::wstring::npos : second - first - 1);
    std::replace(part.begin(), part.end(), L'&', L' ');
    return part;
}

// One record per present USB printer interface, from the device installer
// and the registry alone; 0, or the error of opening the interface list.
Win32Error listPrinterInterfaces(const UsbServices& usb, std::vector<UsbPrinterRecord>& records) {
    records.clear();
    std::unique_ptr<DeviceInfoSet> set;
    if (const Win32Error e = usb.deviceSetup.classDevices(DeviceInterfaceClass::UsbPrint, set)) return e;
    if (!set) return err::kInvalidHandle;
    DeviceInterface itf;
    for (std::uint32_t i = 0; set->enumInterface(nullptr, i, itf); ++i) {
        const auto detail = set->interfaceDetail(itf);
        // A failed detail ends the list and keeps the records gathered so far; a failed instance
        // id below only skips that interface.
        if (!detail.ok()) break;
        const DeviceInfo& device = detail.value.device;
        const auto instanceId = set->instanceId(device, kInstanceIdChars);
        if (!instanceId.ok()) continue;
        // Both values are only tested, and an interface whose description or hardware id can't be
        // read is left out.
        if (!set->registryProperty(device, DeviceProperty::DeviceDescription, kPropertyBytes).ok() ||
            !set->registryProperty(device, DeviceProperty::HardwareId, kPropertyBytes).ok())
            continue;
        std::wstring hashed = instanceId.value;
        // LookupUsbPortName is given the instance id with each backslash turned into '#', e.g.
        // USB#VID_0483&PID_5720#A5B6C7.
        std::replace(hashed.begin(), hashed.end(), L'\\', L'#');
        UsbPrinterRecord r;
        // A failed look-up leaves an empty port name.
        if (!LookupUsbPortName(usb.registry, hashed, r.portName)) r.portName.clear();
        r.vidPidText = fallbackVidPidText(instanceId.value);
        r.devicePath = detail.value.path;
        records.push_back(std::move(r));
    }
    return err::kSuccess;
}

}  // namespace

Win32Error ListAttachedUsbPrinters(const UsbServices& usb, std::vector<UsbPrinterRecord>& records,
                                   const StopToken& stop) {
    records.clear();
    std::vector<UsbPrinterRecord> walked;
    WalkUsbPrinters(usb, walked, stop);
    records = std::move(walked);
    // A stopped walk keeps its partial result and skips the fallback.
    if (records.empty() && !stop.stopRequested()) return listPrinterInterfaces(usb, records);
    return err::kSuccess;
}

}  // namespace pos

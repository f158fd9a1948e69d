#include "ports/bluetooth_serial_port.h"

#include <vector>

#include "base/text.h"

namespace pos {
namespace {

constexpr std::uint32_t kInstanceIdChars = 256;
constexpr std::uint32_t kPortNameBytes = 255;
constexpr std::size_t kAddressDigits = 12;

// The address part of an instance id such as
// BTHENUM\{...}_LOCALMFG&0002\7&1A2B3C4D&0&001122AABBCC_C00000000: the last
// 12 characters of the second-to-last "_" component (or all of it when shorter).
std::wstring addressPart(std::wstring_view instanceId) {
    std::vector<std::wstring_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto cut = instanceId.find(L'_', start);
        parts.push_back(instanceId.substr(start, cut == std::wstring_view::npos ? std::wstring_view::npos : cut - start));
        if (cut == std::wstring_view::npos) break;
        start = cut + 1;
    }
    if (parts.size() < 2) return {};
    std::wstring_view part = parts[parts.size() - 2];
    if (part.size() >= kAddressDigits) part = part.substr(part.size() - kAddressDigits);
    return std::wstring(part);
}

}  // namespace

bool FindBluetoothSerialPort(DeviceSetup& setup, std::wstring_view address12hex, std::wstring& portName) {
    std::unique_ptr<DeviceInfoSet> set;
    if (setup.classDevices(DeviceInterfaceClass::ComPort, set) != err::kSuccess || !set) return false;
    DeviceInterface itf;
    for (std::uint32_t i = 0; set->enumInterface(nullptr, i, itf); ++i) {
        const auto detail = set->interfaceDetail(itf);
        if (!detail.ok()) return false;
        const auto instanceId = set->instanceId(detail.value.device, kInstanceIdChars);
        if (!instanceId.ok()) continue;
        const std::wstring address = addressPart(instanceId.value);
        if (address.empty() || !equalsNoCase(address, address12hex)) continue;
        std::wstring name;
        std::unique_ptr<RegistryKey> key;
        if (set->openDeviceKey(detail.value.device, key) == err::kSuccess && key) {
            const auto value = key->readString(L"PortName", kPortNameBytes);
            if (value.ok()) name = value.value;
        }
        // A matching device without its port name yet is not an answer: the
        // caller retries until the system has written it.
        if (name.empty()) continue;
        portName = std::move(name);
        return true;
    }
    return false;
}

}  // namespace pos

#include "base/text.h"
#include "devices/usb_port_name.h"

namespace pos {
namespace {

constexpr std::wstring_view kKeyHead =
    L"SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\\##?#";
constexpr std::wstring_view kKeyTail = L"#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\\#\\Device Parameters";
constexpr std::size_t kMaxKeyChars = 1023;  // the key path's buffer, terminator excluded

}  // namespace

bool LookupUsbPortName(Registry& registry, std::wstring_view hashedInstanceId, std::wstring& portName) {
    std::wstring path;
    path.reserve(kKeyHead.size() + hashedInstanceId.size() + kKeyTail.size());
    path.append(kKeyHead).append(hashedInstanceId).append(kKeyTail);
    // A path that would not fit is not looked up at all: a cut path names another key.
    if (path.size() > kMaxKeyChars) return false;
    std::unique_ptr<RegistryKey> key;
    if (registry.openKey(RegistryHive::LocalMachine, path, regaccess::kKeyRead, key) != err::kSuccess || !key)
        return false;
    const auto number = key->readDword(L"Port Number");
    if (!number.ok() || number.value == 0) return false;
    portName = L"USB" + zeroPadded(number.value, 3);
    return true;
}

}  // namespace pos

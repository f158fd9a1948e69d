/*
 * Reads and writes the device-interface broadcast header of a device-change message as raw bytes
 * at fixed offsets, so callers need no system type. decodeDeviceChange checks the header's size
 * before reading each part, and encodeDeviceInterfaceChange builds the same layout, letting a test
 * or the headless backend produce what the system would deliver. Paths are UTF-16 in the header;
 * surrogate pairs are combined or split only where wchar_t is 32 bits.
 */
#include <cstring>

#include "toolkit/window/device_notifications.h"

namespace pos::tk {
namespace {

// DEV_BROADCAST_HDR: size, device type, reserved; DEV_BROADCAST_DEVICEINTERFACE_W
// adds the class GUID and the name.
constexpr std::size_t kHeaderSize = 12;
// The class starts right after the 12-byte header, and the 16-byte GUID ends where the name
// begins, at 28.
constexpr std::size_t kClassOffset = 12;
constexpr std::size_t kNameOffset = 28;

// memcpy, so the header may sit at any alignment.
std::uint32_t read32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Appends in the host's byte order, which is what the system header uses.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), b, b + sizeof v);
}

void putUnit(std::vector<std::uint8_t>& out, std::uint16_t u) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&u);
    out.insert(out.end(), b, b + sizeof u);
}

}  // namespace

// Compared field by field, as a GUID is.
bool operator==(const InterfaceClass& a, const InterfaceClass& b) noexcept {
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
           std::memcmp(a.data4, b.data4, sizeof a.data4) == 0;
}

std::optional<DeviceChange> decodeDeviceChange(std::intptr_t lParam) {
    if (!lParam) return std::nullopt;
    const auto* p = reinterpret_cast<const std::uint8_t*>(lParam);
    const std::uint32_t size = read32(p);
    // A non-null lParam is taken to point at a header whose size field covers all the bytes it
    // claims.
    if (size < kHeaderSize) return std::nullopt;
    DeviceChange change;
    change.deviceType = read32(p + 4);
    // Other device types, and interface headers too short for a name, come back with only the type
    // filled in.
    if (change.deviceType != dbt::kDeviceInterface || size < kNameOffset) return change;
    std::memcpy(&change.interfaceClass.data1, p + kClassOffset, 4);
    std::memcpy(&change.interfaceClass.data2, p + kClassOffset + 4, 2);
    std::memcpy(&change.interfaceClass.data3, p + kClassOffset + 6, 2);
    std::memcpy(change.interfaceClass.data4, p + kClassOffset + 8, 8);
    // The name is UTF-16, ended by a zero or by the size the header gives.
    std::u16string units;
    // E.g. a size of 34 allows units at 28, 30 and 32; the loop ends early at a zero unit.
    for (std::size_t at = kNameOffset; at + 2 <= size; at += 2) {
        std::uint16_t u;
        std::memcpy(&u, p + at, 2);
        if (u == 0) break;
        units.push_back(static_cast<char16_t>(u));
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        // Only with a 32-bit wchar_t is a pair combined: 0xD83D, 0xDE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600; with a 16-bit wchar_t, and for unpaired surrogates, each unit is
        // copied as it is.
        if (sizeof(wchar_t) == 4 && u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            change.devicePath.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
            ++i;
        } else {
            change.devicePath.push_back(static_cast<wchar_t>(u));
        }
    }
    return change;
}

std::vector<std::uint8_t> encodeDeviceInterfaceChange(const InterfaceClass& interfaceClass,
                                                      std::wstring_view devicePath) {
    std::vector<std::uint8_t> out;
    // The size includes the terminator: an empty path gives 28 + 2 = 30 bytes, "AB" gives 34.
    put32(out, 0);  // size, set below
    put32(out, dbt::kDeviceInterface);
    put32(out, 0);
    put32(out, interfaceClass.data1);
    putUnit(out, interfaceClass.data2);
    putUnit(out, interfaceClass.data3);
    out.insert(out.end(), std::begin(interfaceClass.data4), std::end(interfaceClass.data4));
    for (wchar_t c : devicePath) {
        const auto cp = static_cast<std::uint32_t>(c);
        // Reached only with a 32-bit wchar_t: 0x1F600 splits into 0xD83D and 0xDE00, the reverse
        // of decodeDeviceChange.
        if (cp >= 0x10000) {
            putUnit(out, static_cast<std::uint16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            putUnit(out, static_cast<std::uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            putUnit(out, static_cast<std::uint16_t>(cp));
        }
    }
    putUnit(out, 0);
    const auto size = static_cast<std::uint32_t>(out.size());
    std::memcpy(out.data(), &size, sizeof size);
    return out;
}

}  // namespace pos::tk

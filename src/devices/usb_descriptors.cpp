#include "devices/usb_descriptors.h"

#include <algorithm>

namespace pos::usb {
namespace {

constexpr std::uint8_t kConfigurationType = 2;
constexpr std::uint8_t kStringType = 3;
constexpr std::uint8_t kInterfaceType = 4;
constexpr std::uint8_t kOtherSpeedConfigurationType = 7;

std::uint16_t le16(std::uint8_t lo, std::uint8_t hi) noexcept {
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

void addIndex(std::vector<std::uint8_t>& indexes, std::uint8_t index) {
    if (index != 0 && std::find(indexes.begin(), indexes.end(), index) == indexes.end()) indexes.push_back(index);
}

wchar_t hexDigit(unsigned v) noexcept { return static_cast<wchar_t>(v < 10 ? L'0' + v : L'A' + (v - 10)); }

}  // namespace

DeviceDescriptorFields readDeviceDescriptor(const std::array<std::uint8_t, 18>& b) noexcept {
    DeviceDescriptorFields f;
    f.vendorId = le16(b[8], b[9]);
    f.productId = le16(b[10], b[11]);
    f.iManufacturer = b[14];
    f.iProduct = b[15];
    f.iSerialNumber = b[16];
    return f;
}

std::optional<std::uint16_t> configurationTotalLength(std::span<const std::uint8_t> head) noexcept {
    if (head.size() < 4 || head[1] != kConfigurationType) return std::nullopt;
    return le16(head[2], head[3]);
}

ConfigurationSummary walkConfiguration(std::span<const std::uint8_t> bytes) {
    ConfigurationSummary s;
    std::size_t pos = 0;
    while (bytes.size() - pos >= 2) {
        const std::size_t length = bytes[pos];
        const std::uint8_t type = bytes[pos + 1];
        if (length < 2 || length > bytes.size() - pos) break;  // a lying length: stop, never read past
        const auto d = bytes.subspan(pos, length);
        if ((type == kConfigurationType || type == kOtherSpeedConfigurationType) && length == 9) {
            addIndex(s.stringIndexes, d[6]);
        } else if (type == kInterfaceType && length >= 9) {
            if (length == 9 || length == 12) addIndex(s.stringIndexes, d[8]);
            std::array<std::uint8_t, 8> itf{};
            std::copy_n(d.begin(), 8, itf.begin());
            s.lastInterface = itf;
            if (interfaceClass(itf) == kVideoClass) s.hasVideoInterface = true;
        }
        pos += length;
    }
    return s;
}

bool isUsableStringDescriptor(std::span<const std::uint8_t> bytes) noexcept {
    return bytes.size() > 1 && bytes[1] == kStringType && bytes[0] == bytes.size() && bytes[0] % 2 == 0;
}

std::vector<std::uint16_t> languageIds(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint16_t> ids;
    if (!isUsableStringDescriptor(bytes)) return ids;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) ids.push_back(le16(bytes[i], bytes[i + 1]));
    return ids;
}

std::wstring stringDescriptorText(std::span<const std::uint8_t> bytes) {
    std::wstring text;
    if (!isUsableStringDescriptor(bytes) || bytes.size() < 3) return text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const std::uint16_t unit = le16(bytes[i], bytes[i + 1]);
        if (unit == 0) break;
        if constexpr (sizeof(wchar_t) == 2) {
            text.push_back(static_cast<wchar_t>(unit));
        } else {
            // UTF-32 strings: join surrogate pairs; a lone surrogate is not a character.
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
                const std::uint16_t low = le16(bytes[i + 2], bytes[i + 3]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                    i += 2;
                    continue;
                }
            }
            text.push_back(unit >= 0xD800 && unit <= 0xDFFF ? L'\xFFFD' : static_cast<wchar_t>(unit));
        }
    }
    return text;
}

std::wstring vidPidText(std::uint16_t vendorId, std::uint16_t productId) {
    std::wstring t = L"VID:0x";
    for (int shift = 12; shift >= 0; shift -= 4) t += hexDigit((vendorId >> shift) & 0xF);
    t += L",PID:0x";
    for (int shift = 12; shift >= 0; shift -= 4) t += hexDigit((productId >> shift) & 0xF);
    return t;
}

}  // namespace pos::usb

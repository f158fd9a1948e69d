#include "platform/sim/sim_device_setup_descriptors.h"

#include <string>

namespace pos::sim::usbdesc {
namespace {

void put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

int hexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

}  // namespace

Bytes deviceDescriptor(const DeviceFields& f) {
    Bytes b{18, 1, 0x00, 0x02, f.deviceClass, 0, 0, 64};
    put16(b, f.vendorId);
    put16(b, f.productId);
    put16(b, 0x0100);  // bcdDevice
    b.push_back(f.iManufacturer);
    b.push_back(f.iProduct);
    b.push_back(f.iSerialNumber);
    b.push_back(1);  // one configuration
    return b;
}

Bytes configurationDescriptor(const std::vector<std::uint8_t>& interfaceClasses, std::uint8_t iConfiguration,
                              std::uint8_t iInterface) {
    const std::size_t total = 9 + interfaceClasses.size() * (9 + 7);
    Bytes b{9, 2};
    put16(b, static_cast<std::uint16_t>(total));
    b.push_back(static_cast<std::uint8_t>(interfaceClasses.size()));
    b.insert(b.end(), {1, iConfiguration, 0x80, 50});
    std::uint8_t number = 0;
    for (std::uint8_t cls : interfaceClasses) {
        const std::uint8_t subClass = cls == 7 ? 1 : 0;
        const std::uint8_t protocol = cls == 7 ? 2 : 0;
        b.insert(b.end(), {9, 4, number, 0, 1, cls, subClass, protocol, iInterface});
        b.insert(b.end(), {7, 5, static_cast<std::uint8_t>(number + 1), 2, 64, 0, 0});
        ++number;
    }
    return b;
}

Bytes stringDescriptor(std::u16string_view text) {
    if (text.size() > 126) text = text.substr(0, 126);
    Bytes b{static_cast<std::uint8_t>(2 + text.size() * 2), 3};
    for (char16_t c : text) put16(b, static_cast<std::uint16_t>(c));
    return b;
}

Bytes stringDescriptor(std::wstring_view text) {
    std::u16string units;
    for (wchar_t wc : text) {
        const auto c = static_cast<std::uint32_t>(wc);
        if (c > 0xFFFF) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return stringDescriptor(std::u16string_view(units));
}

Bytes languageDescriptor(const std::vector<std::uint16_t>& languages) {
    const std::size_t n = languages.size() > 126 ? 126 : languages.size();
    Bytes b{static_cast<std::uint8_t>(2 + n * 2), 3};
    for (std::size_t i = 0; i < n; ++i) put16(b, languages[i]);
    return b;
}

std::optional<Bytes> parseHex(std::wstring_view text) {
    Bytes out;
    int high = -1;
    for (wchar_t c : text) {
        if (c == L' ' || c == L'\t' || c == L'\n' || c == L'\r') continue;
        const int v = hexValue(c);
        if (v < 0) return std::nullopt;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    if (high >= 0) return std::nullopt;
    return out;
}

}  // namespace pos::sim::usbdesc

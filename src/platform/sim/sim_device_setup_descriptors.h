// USB descriptor bytes for the simulated USB tree: the common cases are made
// from a few values (ids, interface classes, texts), so scenario files stay
// short; raw bytes stay possible for broken devices.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pos::sim::usbdesc {

using Bytes = std::vector<std::uint8_t>;

struct DeviceFields {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint8_t deviceClass = 0;
    std::uint8_t iManufacturer = 0;
    std::uint8_t iProduct = 0;
    std::uint8_t iSerialNumber = 0;
};

// An 18-byte device descriptor.
Bytes deviceDescriptor(const DeviceFields& f);

// One configuration with one interface per class (each with a bulk OUT
// endpoint); wTotalLength matches what is produced.
Bytes configurationDescriptor(const std::vector<std::uint8_t>& interfaceClasses, std::uint8_t iConfiguration,
                              std::uint8_t iInterface);

// A string descriptor with the text in UTF-16LE (cut at 126 code units).
Bytes stringDescriptor(std::u16string_view text);
Bytes stringDescriptor(std::wstring_view text);

// String descriptor 0: the language ids.
Bytes languageDescriptor(const std::vector<std::uint16_t>& languages);

// "12 01 00 02" or "12010002": hex digit pairs, white space ignored.
std::optional<Bytes> parseHex(std::wstring_view text);

}  // namespace pos::sim::usbdesc

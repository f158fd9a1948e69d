// Reading the descriptors a USB device reports. Every byte comes from the
// device and is untrusted: each length field is checked against the bytes
// that really came back, and a descriptor whose lengths lie is skipped.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pos::usb {

inline constexpr std::uint8_t kPrinterClass = 7;
inline constexpr std::uint8_t kVideoClass = 14;

// The fields of the 18-byte device descriptor the walk uses.
struct DeviceDescriptorFields {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint8_t iManufacturer = 0;
    std::uint8_t iProduct = 0;
    std::uint8_t iSerialNumber = 0;
};
[[nodiscard]] DeviceDescriptorFields readDeviceDescriptor(const std::array<std::uint8_t, 18>& bytes) noexcept;

// wTotalLength from the head of a configuration descriptor; nothing when the
// head is too short or not a configuration descriptor.
[[nodiscard]] std::optional<std::uint16_t> configurationTotalLength(std::span<const std::uint8_t> head) noexcept;

// What a walk over a whole configuration descriptor finds.
struct ConfigurationSummary {
    std::vector<std::uint8_t> stringIndexes;       // non-zero iConfiguration / iInterface, in order
    std::optional<std::array<std::uint8_t, 8>> lastInterface;  // first 8 bytes of the last interface descriptor
    bool hasVideoInterface = false;
};
// Walks the descriptors one after the other. A descriptor of length 0 or 1,
// or one that runs past the end, ends the walk; one too short for its type
// is passed over.
[[nodiscard]] ConfigurationSummary walkConfiguration(std::span<const std::uint8_t> bytes);

// bInterfaceClass of a noted interface descriptor.
[[nodiscard]] inline std::uint8_t interfaceClass(const std::array<std::uint8_t, 8>& itf) noexcept { return itf[5]; }

// A string descriptor as it came back is usable when more than one byte came,
// its type is 3, its bLength equals the bytes that came and is even.
[[nodiscard]] bool isUsableStringDescriptor(std::span<const std::uint8_t> bytes) noexcept;

// The language ids of string descriptor 0 (usable ones only; else empty).
[[nodiscard]] std::vector<std::uint16_t> languageIds(std::span<const std::uint8_t> bytes);

// The UTF-16 text of a usable string descriptor, up to its first NUL;
// shorter than 3 bytes gives an empty text.
[[nodiscard]] std::wstring stringDescriptorText(std::span<const std::uint8_t> bytes);

// "VID:0x%04X,PID:0x%04X".
[[nodiscard]] std::wstring vidPidText(std::uint16_t vendorId, std::uint16_t productId);

}  // namespace pos::usb

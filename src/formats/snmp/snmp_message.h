// The few SNMP v1 messages a printer search needs: a GET request for one
// object, and the GET response that answers it (BER encoded). The reader
// takes only that fixed shape, reads no further than the bytes it was
// given, follows no nesting it does not expect and keeps at most
// kMaxValueBytes of a text value, so any datagram from the network is safe
// to hand it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pos::snmp {

// SNMP's own port, and the read community printers ship with.
inline constexpr std::uint16_t kPort = 161;
inline constexpr std::string_view kPublicCommunity = "public";

// sysDescr.0 and hrDeviceDescr.1: the system's and the first device's
// description, where printers put their model name.
inline constexpr std::uint32_t kSysDescr[] = {1, 3, 6, 1, 2, 1, 1, 1, 0};
inline constexpr std::uint32_t kHrDeviceDescr1[] = {1, 3, 6, 1, 2, 1, 25, 3, 2, 1, 3, 1};

// The longest text value kept, and the most sub-identifiers an object
// identifier may have.
inline constexpr std::size_t kMaxValueBytes = 255;
inline constexpr std::size_t kMaxOidParts = 32;

enum class PduType : std::uint8_t { GetRequest = 0xA0, GetResponse = 0xA2 };

// One message: a request (no value) or a response (error status and the
// value when it is an OCTET STRING).
struct Message {
    PduType type = PduType::GetRequest;
    std::string community;
    std::int32_t requestId = 0;
    std::int32_t errorStatus = 0;
    std::vector<std::uint32_t> oid;
    std::optional<std::string> text;  // the value, when it is an OCTET STRING (cut to kMaxValueBytes)
};

// A version-1 message of one variable binding; a request carries NULL as
// its value, a response the text (or NULL when it has none). Empty when
// the object identifier can't be encoded (fewer than two parts, a first
// part over 2, a second over 39, more than kMaxOidParts parts).
[[nodiscard]] std::vector<std::uint8_t> encode(const Message& message);

// The message in `bytes`, or nothing when they are not exactly one SNMP v1
// GET request or response with one variable binding.
[[nodiscard]] std::optional<Message> decode(std::span<const std::uint8_t> bytes) noexcept;

// A description fit to show on one line: printable ASCII kept, tabs, line
// ends and NULs made blanks, other controls dropped (deviceText), bytes
// above ASCII shown as '?', blanks at both ends cut.
[[nodiscard]] std::wstring displayText(std::string_view value);

}  // namespace pos::snmp

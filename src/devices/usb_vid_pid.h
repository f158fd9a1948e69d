// Vendor and product ids out of a device path or hardware id
// ("...VID_0485&PID_0055...").
#pragma once

#include <cstdint>
#include <string_view>

namespace pos {

// Finds the first "VID_" and the first "PID_" (case-sensitive) and reads up to
// four hexadecimal digits after each. False when either is missing.
[[nodiscard]] bool ParseVidPid(std::wstring_view text, std::uint16_t& vendorId, std::uint16_t& productId) noexcept;

}  // namespace pos

// Checks of what the user typed into the network port popup, made before
// anything is created or connected: the port name, the printer's address
// (a dotted IPv4 address or a host name that fits the TCP/IP monitor's
// address field) and the TCP port number (1 to 65535).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pos {

// The text id of the message for a bad field; nothing when it is good.
[[nodiscard]] std::optional<std::wstring_view> checkNetworkPortName(std::wstring_view name);
[[nodiscard]] std::optional<std::wstring_view> checkPrinterAddress(std::wstring_view address);
[[nodiscard]] std::optional<std::wstring_view> checkTcpPortText(std::wstring_view text);

// Four decimal parts 0-255 without leading zeros (inet_addr would read
// "010" as octal).
[[nodiscard]] bool isDottedIpv4(std::wstring_view text) noexcept;
// Letters, digits and hyphens in dot-separated labels of 1 to 63
// characters, no label beginning or ending with a hyphen, not all digits.
[[nodiscard]] bool isHostName(std::wstring_view text) noexcept;
// 1 to 65535 written in decimal digits only; nothing otherwise.
[[nodiscard]] std::optional<std::uint16_t> tcpPortOfText(std::wstring_view text) noexcept;

}  // namespace pos

// The IPv4 ranges a printer search asks: a typed range ("192.168.1.0/24",
// at most 1,024 addresses) or the subnets of the machine's own adapters,
// each cut to the /22 around the machine's address. Addresses here are in
// host byte order (the first octet in the top byte) so they count up;
// toNetworkOrder gives the sockets' form.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sockets.h"

namespace pos::discovery {

// The widest range searched: a /22, 1,024 addresses.
inline constexpr int kWidestPrefix = 22;

struct Ipv4Range {
    std::uint32_t first = 0;  // host byte order, both ends included
    std::uint32_t last = 0;
    [[nodiscard]] std::uint64_t size() const noexcept { return std::uint64_t{last} - first + 1; }
    friend bool operator==(const Ipv4Range&, const Ipv4Range&) = default;
};

[[nodiscard]] std::uint32_t toNetworkOrder(std::uint32_t hostOrder) noexcept;
[[nodiscard]] std::uint32_t toHostOrder(std::uint32_t networkOrder) noexcept;

// "A.B.C.D" in host byte order: four decimal parts of at most three digits
// and at most 255 each; nothing else.
[[nodiscard]] std::optional<std::uint32_t> parseDottedIpv4(std::wstring_view text) noexcept;
// The dotted text of an address in host byte order.
[[nodiscard]] std::wstring dottedText(std::uint32_t hostOrder);

// "A.B.C.D/N" with N from 22 to 32: every address of that block (the
// address's host bits are ignored). Nothing for any other text.
[[nodiscard]] std::optional<Ipv4Range> parseRange(std::wstring_view text) noexcept;

// The block of `prefix` bits around an address; for blocks of four or more
// addresses without their network and broadcast addresses.
[[nodiscard]] Ipv4Range hostsOfBlock(std::uint32_t hostOrder, int prefix) noexcept;

// The shop's LAN: the ranges of the Ethernet and Wi-Fi adapters that are
// up, each its subnet cut to the /22 around the adapter's address.
// Tunnels (VPNs), dial-up and mobile broadband links lead to other people's
// networks, and loopback (127/8) and link-local (169.254/16) addresses to
// no printer: none of them is searched.
[[nodiscard]] std::vector<Ipv4Range> adapterRanges(std::span<const Ipv4Adapter> adapters);

// The ranges sorted, with overlaps and neighbours joined: each address once.
[[nodiscard]] std::vector<Ipv4Range> mergeRanges(std::vector<Ipv4Range> ranges);

}  // namespace pos::discovery

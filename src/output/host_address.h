// The IPv4 address of a printer's host as a port gives it: a dotted
// address as it is, anything else a host name, resolved within a limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/sockets.h"

namespace pos {

// How long a host name may take to resolve.
inline constexpr std::uint32_t kResolveLimitMs = 2000;

struct HostAddress {
    std::optional<std::uint32_t> ipv4;  // network byte order
    bool nameNotFound = false;          // a host name the resolver answered without an IPv4 address
    bool timedOut = false;              // a host name the resolver did not answer within the limit
};

// parseIpv4 first (a dotted address is never looked up); otherwise the name
// through the system's resolver (IPv4 only), given up after limitMs. The
// lookup runs on a thread of its own with a lookup that owns everything it
// uses (Sockets::ownedIpv4Lookup), so one the limit gives up on ends by
// itself when the resolver returns, whatever has gone meanwhile, and its
// answer is dropped.
[[nodiscard]] HostAddress resolveHostAddress(Sockets& sockets, std::wstring_view host,
                                             std::uint32_t limitMs = kResolveLimitMs) noexcept;

}  // namespace pos

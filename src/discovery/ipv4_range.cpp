#include "discovery/ipv4_range.h"

#include <algorithm>
#include <cstring>

namespace pos::discovery {

std::uint32_t toNetworkOrder(std::uint32_t hostOrder) noexcept {
    const unsigned char bytes[4] = {static_cast<unsigned char>(hostOrder >> 24),
                                    static_cast<unsigned char>(hostOrder >> 16),
                                    static_cast<unsigned char>(hostOrder >> 8), static_cast<unsigned char>(hostOrder)};
    std::uint32_t out = 0;
    std::memcpy(&out, bytes, 4);
    return out;
}

std::uint32_t toHostOrder(std::uint32_t networkOrder) noexcept {
    unsigned char bytes[4];
    std::memcpy(bytes, &networkOrder, 4);
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           bytes[3];
}

std::optional<std::uint32_t> parseDottedIpv4(std::wstring_view text) noexcept {
    std::uint32_t result = 0;
    std::uint32_t part = 0;
    int parts = 0;
    int digits = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const wchar_t c = i < text.size() ? text[i] : L'.';
        if (c == L'.') {
            if (digits == 0 || ++parts > 4) return std::nullopt;
            result = (result << 8) | part;
            part = 0;
            digits = 0;
        } else if (c >= L'0' && c <= L'9' && digits < 3) {
            part = part * 10 + static_cast<std::uint32_t>(c - L'0');
            if (part > 255) return std::nullopt;
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (parts != 4) return std::nullopt;
    return result;
}

std::wstring dottedText(std::uint32_t a) {
    return std::to_wstring(a >> 24) + L'.' + std::to_wstring((a >> 16) & 0xFF) + L'.' +
           std::to_wstring((a >> 8) & 0xFF) + L'.' + std::to_wstring(a & 0xFF);
}

Ipv4Range hostsOfBlock(std::uint32_t address, int prefix) noexcept {
    const std::uint32_t mask = prefix <= 0 ? 0 : 0xFFFFFFFFu << (32 - prefix);
    Ipv4Range r{address & mask, (address & mask) | ~mask};
    if (prefix <= 30) {
        ++r.first;
        --r.last;
    }
    return r;
}

std::optional<Ipv4Range> parseRange(std::wstring_view text) noexcept {
    const auto slash = text.find(L'/');
    if (slash == std::wstring_view::npos) return std::nullopt;
    const auto address = parseDottedIpv4(text.substr(0, slash));
    const std::wstring_view bits = text.substr(slash + 1);
    if (!address || bits.empty() || bits.size() > 2) return std::nullopt;
    int prefix = 0;
    for (wchar_t c : bits) {
        if (c < L'0' || c > L'9') return std::nullopt;
        prefix = prefix * 10 + (c - L'0');
    }
    if (prefix < kWidestPrefix || prefix > 32) return std::nullopt;
    const std::uint32_t mask = 0xFFFFFFFFu << (32 - prefix);
    // A typed range is searched whole: the technician named every address.
    return Ipv4Range{*address & mask, (*address & mask) | ~mask};
}

std::vector<Ipv4Range> adapterRanges(std::span<const Ipv4Adapter> adapters) {
    std::vector<Ipv4Range> out;
    for (const auto& a : adapters) {
        if (!a.up || (a.kind != AdapterKind::Ethernet && a.kind != AdapterKind::WiFi)) continue;
        const std::uint32_t address = toHostOrder(a.address);
        const bool loopback = (address >> 24) == 127;
        const bool linkLocal = (address >> 16) == 0xA9FE;
        if (loopback || linkLocal || address == 0) continue;
        const int prefix = std::clamp<int>(a.prefixLength, kWidestPrefix, 32);
        out.push_back(hostsOfBlock(address, prefix));
    }
    return mergeRanges(std::move(out));
}

std::vector<Ipv4Range> mergeRanges(std::vector<Ipv4Range> ranges) {
    std::sort(ranges.begin(), ranges.end(), [](const Ipv4Range& a, const Ipv4Range& b) { return a.first < b.first; });
    std::vector<Ipv4Range> out;
    for (const auto& r : ranges) {
        if (r.first > r.last) continue;
        if (!out.empty() && std::uint64_t{r.first} <= std::uint64_t{out.back().last} + 1) {
            out.back().last = std::max(out.back().last, r.last);
        } else {
            out.push_back(r);
        }
    }
    return out;
}

}  // namespace pos::discovery

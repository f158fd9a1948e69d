/*
 * Validates the three fields of the network port popup, each check returning the id of the message
 * to show or nothing. Address and port checks are built from two parsers that walk the text one
 * dot-separated part at a time with nextPart. Each part is checked in place, so parsing allocates
 * nothing.
 */
#include "app/use_cases/ports.h"
#include "ui/popups/network_port_input.h"


namespace pos {
namespace {

bool isDigit(wchar_t c) noexcept { return c >= L'0' && c <= L'9'; }
bool isLetter(wchar_t c) noexcept { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// Splits at the first '.' from `from`; npos-safe.
std::wstring_view nextPart(std::wstring_view text, std::size_t& from) noexcept {
    // The caller must keep from at most text.size(). After the last part, from becomes text.size()
    // + 1, which is how callers tell the end from an empty part after a trailing dot. For "a.b":
    // "a" with from 2, then "b" with from 4.
    const std::size_t dot = text.find(L'.', from);
    const std::size_t end = dot == std::wstring_view::npos ? text.size() : dot;
    const std::wstring_view part = text.substr(from, end - from);
    from = dot == std::wstring_view::npos ? text.size() + 1 : dot + 1;
    return part;
}

}  // namespace

bool isDottedIpv4(std::wstring_view text) noexcept {
    std::size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        // Fewer than four parts: for "1.2.3", from is already text.size() + 1 before the fourth
        // part.
        if (from > text.size()) return false;
        const std::wstring_view part = nextPart(text, from);
        // A lone "0" is accepted; "01" and "010" are not.
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == L'0')) return false;
        int value = 0;
        for (wchar_t c : part) {
            if (!isDigit(c)) return false;
            value = value * 10 + (c - L'0');
        }
        if (value > 255) return false;
    }
    // Exactly four parts. For "1.2.3.4.5", from stops at the start of "5" and is not text.size() +
    // 1.
    return from == text.size() + 1;
}

bool isHostName(std::wstring_view text) noexcept {
    if (text.empty() || text.size() > 253) return false;
    bool anyLetter = false;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::wstring_view label = nextPart(text, from);
        if (label.empty() || label.size() > 63 || label.front() == L'-' || label.back() == L'-') return false;
        for (wchar_t c : label) {
            // A hyphen counts as well as a letter, so "1-2" passes while "1.2" does not.
            if (isLetter(c) || c == L'-') anyLetter = true;
            else if (!isDigit(c)) return false;
        }
    }
    return anyLetter;
}

std::optional<std::uint16_t> tcpPortOfText(std::wstring_view text) noexcept {
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (wchar_t c : text) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - L'0');
        // Checked after each digit, so a long run of digits stops before the 32-bit value can
        // overflow. Leading zeros are allowed: "0080" gives 80.
        if (value > 65535) return std::nullopt;
    }
    if (value == 0) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::optional<std::wstring_view> checkNetworkPortName(std::wstring_view name) {
    if (name.empty()) return L"addnet.error.nameempty";
    if (name.size() > kNetworkPortNameChars) return L"addnet.error.namelong";
    return std::nullopt;
}

std::optional<std::wstring_view> checkPrinterAddress(std::wstring_view address) {
    if (address.empty()) return L"addnet.error.addressempty";
    // Digits and dots only must be an IPv4 address; anything else a host name.
    const bool numeric = address.find_first_not_of(L"0123456789.") == std::wstring_view::npos;
    // The address must have the right form before its length is checked, so a long address with a
    // bad form reports addressinvalid.
    if (numeric ? !isDottedIpv4(address) : !isHostName(address)) return L"addnet.error.addressinvalid";
    // The monitor writes the address into its IP address field too.
    if (address.size() > kNetworkPortAddressChars) return L"addnet.error.addresslong";
    return std::nullopt;
}

std::optional<std::wstring_view> checkTcpPortText(std::wstring_view text) {
    if (text.empty()) return L"addnet.error.portempty";
    if (!tcpPortOfText(text)) return L"addnet.error.portnumber";
    return std::nullopt;
}

}  // namespace pos

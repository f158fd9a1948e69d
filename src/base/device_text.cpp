#include "base/device_text.h"

#include <type_traits>

namespace pos {
namespace {

bool separatesWords(char32_t c) noexcept {
    return (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

}  // namespace

bool isDeviceTextControl(char32_t c) noexcept {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || c == 0x2028 ||
           c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::wstring deviceText(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (const wchar_t unit : text) {
        // Every character checked lies in one UTF-16 unit; a surrogate is
        // never one of them.
        const auto c = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(unit));
        if (!isDeviceTextControl(c)) out.push_back(unit);
        else if (separatesWords(c)) out.push_back(L' ');
    }
    return out;
}

}  // namespace pos

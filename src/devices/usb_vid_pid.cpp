#include "devices/usb_vid_pid.h"

namespace pos {
namespace {

// Up to four hex digits from the start; reading stops at the first other character.
std::uint16_t leadingHex(std::wstring_view text) noexcept {
    std::uint16_t v = 0;
    for (std::size_t i = 0; i < text.size() && i < 4; ++i) {
        const wchar_t c = text[i];
        int d;
        if (c >= L'0' && c <= L'9') d = c - L'0';
        else if (c >= L'a' && c <= L'f') d = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F') d = c - L'A' + 10;
        else break;
        v = static_cast<std::uint16_t>(v * 16 + d);
    }
    return v;
}

}  // namespace

bool ParseVidPid(std::wstring_view text, std::uint16_t& vendorId, std::uint16_t& productId) noexcept {
    const auto vid = text.find(L"VID_");
    const auto pid = text.find(L"PID_");
    if (vid == std::wstring_view::npos || pid == std::wstring_view::npos) return false;
    vendorId = leadingHex(text.substr(vid + 4));
    productId = leadingHex(text.substr(pid + 4));
    return true;
}

}  // namespace pos

#include "devices/usb_strings.h"

#include "devices/usb_descriptors.h"

namespace pos::usb {
namespace {

constexpr std::uint16_t kStringRequest = 0x0300;
constexpr std::uint16_t kStringLength = 255;

}  // namespace

std::optional<std::vector<FetchedString>> fetchStrings(UsbHubDevice& hub, std::uint32_t port,
                                                       const std::vector<std::uint8_t>& indexes) {
    const auto zero = hub.descriptor(port, kStringRequest, 0, kStringLength);
    if (!zero.ok() || !isUsableStringDescriptor(zero.value)) return std::nullopt;
    const std::vector<std::uint16_t> languages = languageIds(zero.value);
    std::vector<FetchedString> out;
    for (std::uint8_t index : indexes) {
        for (std::uint16_t language : languages) {
            const auto d = hub.descriptor(port, static_cast<std::uint16_t>(kStringRequest | index), language,
                                          kStringLength);
            if (!d.ok() || !isUsableStringDescriptor(d.value)) continue;
            out.push_back(FetchedString{index, language, stringDescriptorText(d.value)});
        }
    }
    return out;
}

std::wstring pickString(const std::vector<FetchedString>& strings, std::uint8_t index) {
    if (index == 0) return {};
    for (auto it = strings.rbegin(); it != strings.rend(); ++it)
        if (it->index == index) return it->text;
    return {};
}

}  // namespace pos::usb

// Feeds arbitrary bytes to the USB descriptor readers as a device would
// return them: as a configuration descriptor (whole and as its head), a
// string descriptor, the language list and a device descriptor.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "devices/usb_descriptors.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    const auto config = pos::usb::walkConfiguration(bytes);
    check(config.stringIndexes.size() <= size / 9);
    for (std::uint8_t index : config.stringIndexes) check(index != 0);
    if (config.lastInterface) check((*config.lastInterface)[1] == 4 && (*config.lastInterface)[0] >= 9);

    if (const auto total = pos::usb::configurationTotalLength(bytes)) check(size >= 4);

    const std::wstring text = pos::usb::stringDescriptorText(bytes);
    check(text.size() <= size / 2);
    if (!text.empty()) check(pos::usb::isUsableStringDescriptor(bytes));

    const auto languages = pos::usb::languageIds(bytes);
    check(languages.size() <= size / 2);

    std::array<std::uint8_t, 18> device{};
    for (std::size_t i = 0; i < device.size() && i < size; ++i) device[i] = data[i];
    const auto fields = pos::usb::readDeviceDescriptor(device);
    check(fields.vendorId == (device[8] | device[9] << 8));
    return 0;
}

/*
 * Parses an icon-group directory and checks each entry: it must be square and 32-bit, and its byte
 * count must match the size `iconBytes` gives for its id. The check then fails for each required
 * width that is absent, and records how many distinct widths it saw.
 */
#include <set>

#include "resource_checks.h"

namespace check {

void iconGroup(Report& report, std::span<const std::uint8_t> group,
               const std::function<std::size_t(std::uint16_t)>& iconBytes) {
    // GRPICONDIR: reserved, type (1), count; then 14-byte entries: width,
    // height (0 means 256), colours, reserved, planes, bit count, bytes, id.
    auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(group[at] | (group[at + 1] << 8)); };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | (std::uint32_t(u16(at + 2)) << 16)); };
    // Six bytes hold the header; with fewer there is no count to read.
    if (group.size() < 6) return report.fail("no icon group 1 (RT_GROUP_ICON)");
    const std::size_t count = u16(4);
    // Every entry must fit, so the loop never reads past the end; for example, 8 entries need at
    // least 6 + 14 × 8 = 118 bytes.
    if (u16(2) != 1 || group.size() < 6 + 14 * count) return report.fail("icon group 1 is malformed");

    std::set<int> sizes;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 14 * i;
        const int width = group[at] ? group[at] : 256, height = group[at + 1] ? group[at + 1] : 256;
        if (width != height) report.fail("icon image " + std::to_string(i) + " is not square");
        if (u16(at + 6) != 32) report.fail("icon image of " + std::to_string(width) + " px is not 32-bit");
        const std::uint16_t id = u16(at + 12);
        // A missing RT_ICON reports size 0, which differs from any nonzero size the entry claims.
        if (iconBytes(id) != u32(at + 8))
            report.fail("icon image of " + std::to_string(width) + " px: RT_ICON " + std::to_string(id) +
                        " is missing or of another size");
        // Equal widths collapse in the set, so iconSizes counts distinct widths, not entries.
        sizes.insert(width);
    }
    for (int want : {16, 20, 24, 32, 40, 48, 64, 256})
        if (!sizes.count(want)) report.fail("icon group lacks the " + std::to_string(want) + " px image");
    report.iconSizes = sizes.size();
}

}  // namespace check

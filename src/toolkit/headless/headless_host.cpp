/*
 * Serves a headless paint manager with measurements and bookkeeping instead of drawing. Text width
 * comes from counting characters, and image size and frame count come from the leading bytes of
 * the archive file. Timers and the last opened drop-down are only recorded, keyed by control and
 * id, so tests can inspect or fire them.
 */
#include "toolkit/headless/headless_host.h"

#include <algorithm>

#include "toolkit/controls/control.h"

namespace pos::tk {
namespace {

bool isWide(wchar_t c) { return c >= 0x2E80; }

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

}  // namespace

Size HeadlessHost::measureText(std::wstring_view text, const FontSpec& font) {
    int width = 0;
    // With a font size of 12, each narrow character takes 6 pixels and each character at or above
    // 0x2E80 takes 12. So L"ab" measures 12 wide and 12 + 3 = 15 high.
    for (wchar_t c : text) width += isWide(c) ? font.size : (font.size + 1) / 2;
    return Size{width, font.size + font.size / 4};
}

std::optional<ImageInfo> readImageHeader(const std::vector<std::uint8_t>& b) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), b.begin()))
        return ImageInfo{Size{static_cast<int>(be32(b, 16) & 0xFFFF), static_cast<int>(be32(b, 20) & 0xFFFF)}, 1, 0};
    if (b.size() >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
        ImageInfo info{Size{b[6] | (b[7] << 8), b[8] | (b[9] << 8)}, 0, 100};
        // Each frame has a graphic control extension (21 F9 04); its delay
        // is in hundredths of a second.
        for (std::size_t i = 13; i + 5 < b.size(); ++i)
            if (b[i] == 0x21 && b[i + 1] == 0xF9 && b[i + 2] == 0x04) {
                // Only the first extension sets the delay: a value of 5 hundredths becomes 50 ms.
                // A zero delay falls back to 100 ms below.
                if (info.frames == 0) info.frameDelayMs = (b[i + 4] | (b[i + 5] << 8)) * 10;
                ++info.frames;
            }
        info.frames = std::max(info.frames, 1);
        if (info.frameDelayMs <= 0) info.frameDelayMs = 100;
        return info;
    }
    return std::nullopt;
}

std::optional<ImageInfo> HeadlessHost::imageInfo(std::wstring_view file) {
    const auto bytes = resources_.readFile(file);
    if (!bytes) return std::nullopt;
    return readImageHeader(*bytes);
}

void HeadlessHost::setTimer(Control& control, unsigned id, unsigned milliseconds) {
    timers_[{&control, id}] = milliseconds;
}

void HeadlessHost::killTimer(Control& control, unsigned id) { timers_.erase({&control, id}); }

// Removes every timer of the control, whatever its id, so no timer is left pointing at it.
void HeadlessHost::forget(Control& control) {
    for (auto it = timers_.begin(); it != timers_.end();)
        it = it->first.first == &control ? timers_.erase(it) : std::next(it);
    if (droppedDown_ == &control) droppedDown_ = nullptr;
}

void HeadlessHost::fireTimers() {
    // The loop iterates a copy so handlers may set or kill timers. A timer killed by an earlier
    // handler in this round is skipped, and one set in this round waits for the next call.
    const auto due = timers_;
    for (const auto& [key, ms] : due)
        if (timers_.count(key)) key.first->onTimer(key.second);
}

bool HeadlessHost::hasTimer(const Control& control) const {
    for (const auto& [key, ms] : timers_)
        if (key.first == &control) return true;
    return false;
}

}  // namespace pos::tk

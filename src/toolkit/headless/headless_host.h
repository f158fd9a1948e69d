// What a headless window's paint manager asks of its backend: text is
// measured by a fixed rule (half the font size for a narrow character, the
// full size for a wide one), images are read from the archive for their
// size and frame count, timers are kept for tests to fire.
#pragma once

#include <map>
#include <utility>

#include "toolkit/core/painter.h"
#include "formats/resources/resource_manager.h"

namespace pos::tk {

class HeadlessHost final : public ManagerHost {
public:
    explicit HeadlessHost(ResourceManager& resources) : resources_(resources) {}

    void invalidate(const Rect&) override { ++invalidations_; }
    [[nodiscard]] Size measureText(std::wstring_view text, const FontSpec& font) override;
    [[nodiscard]] std::optional<ImageInfo> imageInfo(std::wstring_view file) override;
    void setTimer(Control& control, unsigned id, unsigned milliseconds) override;
    void killTimer(Control& control, unsigned id) override;
    std::unique_ptr<ControlPeer> createPeer(Control&) override { return nullptr; }
    void openDropDown(Control& combo) override { droppedDown_ = &combo; }
    void forget(Control& control) override;

    // Runs every running timer once.
    void fireTimers();
    [[nodiscard]] bool hasTimer(const Control& control) const;
    [[nodiscard]] Control* lastDropDown() const noexcept { return droppedDown_; }

private:
    ResourceManager& resources_;
    std::map<std::pair<Control*, unsigned>, unsigned> timers_;
    Control* droppedDown_ = nullptr;
    int invalidations_ = 0;
};

// Size and frames of PNG and GIF bytes, read from their headers.
[[nodiscard]] std::optional<ImageInfo> readImageHeader(const std::vector<std::uint8_t>& bytes);

}  // namespace pos::tk

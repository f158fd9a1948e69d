// An animated picture (a GIF of the archive). It plays by stepping its
// frame on a timer of the window; autoplay starts it when the window takes it.
// The picture's frame count and delay are read at the first step.
#pragma once

#include "toolkit/controls/control.h"

namespace pos::tk {

class GifAnim : public Control {
public:
    [[nodiscard]] std::wstring_view className() const override { return L"GifAnim"; }
    void setAttribute(std::wstring_view name, std::wstring_view value) override;
    void onAttached() override;
    void onTimer(unsigned id) override;

    void play();
    void stop();
    [[nodiscard]] bool isPlaying() const noexcept { return playing_; }
    [[nodiscard]] int frame() const noexcept { return frame_; }
    [[nodiscard]] bool autoPlay() const noexcept { return autoPlay_; }

protected:
    void paintBkImage(Painter& painter) override;

private:
    static constexpr unsigned kFrameTimer = 1;
    static constexpr unsigned kFirstStepMs = 100;  // until the picture's own frame delay is known
    bool autoPlay_ = true;
    bool playing_ = false;
    bool infoRead_ = false;  // frames and delay read from the picture since play()
    int frame_ = 0;
    int frames_ = 1;
};

}  // namespace pos::tk

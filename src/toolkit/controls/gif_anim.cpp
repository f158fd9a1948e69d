#include "toolkit/controls/gif_anim.h"

#include <algorithm>

#include "base/text.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk {

void GifAnim::setAttribute(std::wstring_view name, std::wstring_view value) {
    if (equalsNoCase(name, L"autoplay")) autoPlay_ = parseBool(value);
    Control::setAttribute(name, value);
}

void GifAnim::onAttached() {
    if (autoPlay_ && !playing_) play();
}

void GifAnim::play() {
    playing_ = true;
    infoRead_ = false;
    if (!manager_ || !manager_->host() || bkImage_.empty()) return;
    // The picture is read at the first step, not here: decoding it costs
    // more than the rest of a window's start, and an animation that starts
    // on a page not yet shown need not hold the window back.
    manager_->host()->setTimer(*this, kFrameTimer, kFirstStepMs);
}

void GifAnim::stop() {
    playing_ = false;
    if (manager_ && manager_->host()) manager_->host()->killTimer(*this, kFrameTimer);
    invalidate();
}

void GifAnim::onTimer(unsigned id) {
    if (id != kFrameTimer || !playing_ || !manager_ || !manager_->host()) return;
    // Hidden, it neither steps nor reads its picture.
    if (!isVisibleInTree()) return;
    if (!infoRead_) {
        infoRead_ = true;
        const auto info = manager_->host()->imageInfo(bkImage_.file);
        frames_ = info ? std::max(1, info->frames) : 1;
        if (frames_ <= 1) {
            manager_->host()->killTimer(*this, kFrameTimer);
            return;
        }
        manager_->host()->setTimer(*this, kFrameTimer, static_cast<unsigned>(std::clamp(info->frameDelayMs, 20, 5000)));
    }
    frame_ = (frame_ + 1) % std::max(1, frames_);
    invalidate();
}

void GifAnim::paintBkImage(Painter& painter) { drawImage(painter, bkImage_, frame_); }

}  // namespace pos::tk

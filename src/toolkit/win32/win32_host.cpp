/*
 * Hosts the toolkit's controls in a native window. It forwards invalidation and text measurement,
 * turns each control's timer id into a distinct Win32 timer id, maps native edit windows back to
 * their controls, and owns the image and font caches and at most one drop-down box. timers_ and
 * timerOwners_ are two directions of one mapping and are changed together. forget has to run
 * before a control goes, so that no timer, drop-down or edit entry is left naming it.
 */
#include "toolkit/win32/win32_host.h"

#include "toolkit/controls/combo.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/rich_edit.h"
#include "toolkit/win32/win32_dropdown.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk::win32 {

Win32Host::Win32Host(CPaintManagerUI& manager, ResourceManager& resources) : manager_(manager), images_(resources) {}

Win32Host::~Win32Host() {
    // The box goes first: its destructor releases the capture and destroys its popup.
    dropDown_.reset();
    if (hwnd_)
        for (const auto& [id, owner] : timerOwners_) ::KillTimer(hwnd_, id);
}

void Win32Host::invalidate(const Rect& r) {
    if (!hwnd_ || r.empty()) return;
    RECT rc{r.left, r.top, r.right, r.bottom};
    ::InvalidateRect(hwnd_, &rc, FALSE);
}

Size Win32Host::measureText(std::wstring_view text, const FontSpec& font) { return fonts_.measure(text, font); }

std::optional<ImageInfo> Win32Host::imageInfo(std::wstring_view file) { return images_.info(std::wstring(file)); }

void Win32Host::setTimer(Control& control, unsigned id, unsigned milliseconds) {
    if (!hwnd_) return;
    const auto key = std::make_pair(&control, id);
    UINT_PTR timer;
    // Setting the same control's id again reuses its Win32 id, so SetTimer restarts that timer
    // instead of adding a second one.
    if (const auto it = timers_.find(key); it != timers_.end()) timer = it->second;
    else timer = nextTimer_++;
    timers_[key] = timer;
    timerOwners_[timer] = key;
    ::SetTimer(hwnd_, timer, milliseconds, nullptr);
}

void Win32Host::killTimer(Control& control, unsigned id) {
    const auto it = timers_.find({&control, id});
    if (it == timers_.end()) return;
    // Without a window the maps still drop the entry.
    if (hwnd_) ::KillTimer(hwnd_, it->second);
    timerOwners_.erase(it->second);
    timers_.erase(it);
}

void Win32Host::forget(Control& control) {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->first.first == &control) {
            if (hwnd_) ::KillTimer(hwnd_, it->second);
            timerOwners_.erase(it->second);
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    // A box whose combo goes is closed with it.
    if (dropDown_ && dropDown_->combo() == &control) dropDown_.reset();
    for (auto it = edits_.begin(); it != edits_.end();)
        it = it->second == &control ? edits_.erase(it) : std::next(it);
}

void Win32Host::closeDropDown() { dropDown_.reset(); }

void Win32Host::onTimer(UINT_PTR timerId) {
    const auto it = timerOwners_.find(timerId);
    if (it == timerOwners_.end()) return;
    // Copied out because the handler may kill this timer and erase the entry.
    const auto [control, id] = it->second;
    control->onTimer(id);
}

void Win32Host::onEditChanged(HWND edit) {
    const auto it = edits_.find(edit);
    if (it == edits_.end() || !it->second) return;
    const int length = ::GetWindowTextLengthW(edit);
    // One extra character for the terminator GetWindowTextW writes, trimmed afterwards.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    it->second->nativeTextChanged(text);
}

void Win32Host::onEditFocused(HWND edit) {
    const auto it = edits_.find(edit);
    if (it != edits_.end() && it->second) manager_.setFocus(it->second);
}

void Win32Host::dpiChanged() {
    // Cached fonts and images were made for the old scale, including the double-size picks.
    fonts_.clear();
    images_.clear();
}

std::unique_ptr<ControlPeer> Win32Host::createPeer(Control& control) {
    if (!hwnd_) return nullptr;
    // Only edits and rich edits get native peers; every other control draws itself.
    if (auto* edit = dynamic_cast<Edit*>(&control)) return makeEditPeer(*this, *edit);
    if (dynamic_cast<RichEdit*>(&control)) return makeRichEditPeer(*this, control);
    return nullptr;
}

void Win32Host::openDropDown(Control& control) {
    auto* combo = dynamic_cast<Combo*>(&control);
    if (!combo || !hwnd_) return;
    // The old box goes before the new one opens, so only one popup holds the capture; a failed
    // open leaves no box.
    dropDown_.reset();
    dropDown_ = DropDown::open(*this, *combo);
}

}  // namespace pos::tk::win32

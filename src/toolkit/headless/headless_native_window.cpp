/*
 * Implements the headless backend's native window on top of a HeadlessWindow message queue whose
 * handler is dispatch. State shared by every window sits under one mutex: the queued modal
 * scripts, the time limit, the timeout count, the reported system DPI, and a handle-to-window map
 * used to find an owner's rectangle. A window must be created before it is shown or run modally.
 * Destroy retires the handle before the last message is sent.
 */
#include "toolkit/headless/headless_native_window.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

#include "toolkit/window/system_messages.h"
#include "toolkit/window/window_impl_base.h"

namespace pos::tk {
namespace {

// This is the area centreArea reports when the owner is not a live headless window.
constexpr Rect kScreen{0, 0, 1920, 1040};

struct Script {
    std::wstring windowClass;  // empty: any class
    std::function<void(WindowImplBase&)> run;
};

struct ModalState {
    std::mutex mutex;
    std::deque<Script> scripts;
    std::chrono::milliseconds limit{10000};
    int timeouts = 0;
    int systemDpi = 96;
    std::map<const void*, const HeadlessNativeWindow*> windows;  // by handle
};

ModalState& state() {
    static ModalState s;
    return s;
}

}  // namespace

HeadlessNativeWindow::HeadlessNativeWindow(WindowImplBase& window)
    : window_(window), host_(window.paintManager().resources()) {}

HeadlessNativeWindow::~HeadlessNativeWindow() {
    if (alive_) destroy();
}

// Only messages the window leaves unhandled get this default. A close command becomes a close
// message, a minimize command just sets the flag, and a key press goes to the paint manager. The
// low four bits of a system command are masked off, as Windows requires.
std::intptr_t HeadlessNativeWindow::dispatch(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    bool handled = false;
    const std::intptr_t result = window_.handleMessage(message, wParam, lParam, handled);
    if (handled) return result;
    if (message == wm::kSysCommand) {
        if ((wParam & 0xFFF0) == wm::kScClose) return dispatch(wm::kClose, 0, 0);
        if ((wParam & 0xFFF0) == wm::kScMinimize) minimized_ = true;
    }
    if (message == wm::kKeyDown) window_.paintManager().onKeyDown(static_cast<unsigned>(wParam), lParam != 0);
    return result;
}

bool HeadlessNativeWindow::create(WindowHandle owner, std::wstring_view className, std::wstring_view title,
                                  std::uint32_t style, std::uint32_t exStyle, const Rect& rect) {
    className_ = std::wstring(className);
    title_ = std::wstring(title);
    style_ = style;
    exStyle_ = exStyle;
    rect_ = rect;
    messages_ = std::make_unique<HeadlessWindow>(
        [this](std::uint32_t m, std::uintptr_t w, std::intptr_t l) { return dispatch(m, w, l); });
    alive_ = true;
    {
        std::lock_guard lock(state().mutex);
        state().windows[messages_->handle().native] = this;
    }
    // There is no frame, so the client area takes the whole rectangle.
    window_.paintManager().setClientSize(Size{rect_.width(), rect_.height()});
    dispatch(wm::kCreate, 0, 0);
    // The create handler may already have destroyed the window, so it is shown only if it is still
    // alive.
    if (alive_ && (style & wm::kWsVisible)) show(true, true);
    return alive_;
}

WindowHandle HeadlessNativeWindow::handle() const {
    return alive_ && messages_ ? messages_->handle() : WindowHandle{};
}

void HeadlessNativeWindow::show(bool visible, bool) {
    if (!alive_ || visible_ == visible) return;
    visible_ = visible;
    dispatch(wm::kShowWindow, visible ? 1 : 0, 0);
}

void HeadlessNativeWindow::setWindowRect(const Rect& r, bool) {
    rect_ = r;
    window_.paintManager().setClientSize(Size{r.width(), r.height()});
}

Rect HeadlessNativeWindow::centreArea(WindowHandle owner) const {
    std::lock_guard lock(state().mutex);
    const auto it = state().windows.find(owner.native);
    return it != state().windows.end() ? it->second->rect_ : kScreen;
}

int HeadlessNativeWindow::runModal() {
    show(true, true);
    std::function<void(WindowImplBase&)> script;
    std::chrono::milliseconds limit;
    {
        std::lock_guard lock(state().mutex);
        // A script for this window class first, else the first for any class.
        auto& scripts = state().scripts;
        auto it = std::find_if(scripts.begin(), scripts.end(), [&](const Script& s) { return s.windowClass == className_; });
        if (it == scripts.end())
            it = std::find_if(scripts.begin(), scripts.end(), [](const Script& s) { return s.windowClass.empty(); });
        if (it != scripts.end()) {
            script = std::move(it->run);
            scripts.erase(it);
        }
        limit = state().limit;
    }
    // The script runs outside the lock, so it can queue scripts for nested modal windows without
    // blocking on the same mutex.
    if (script && alive_) script(window_);
    // The time limit counts from the end of the script. A script that already closed the window
    // skips the pump.
    if (alive_ && messages_) messages_->pumpUntil([this] { return !alive_; }, limit);
    if (alive_) {
        {
            std::lock_guard lock(state().mutex);
            ++state().timeouts;
        }
        // A window still open after the limit is counted as a timeout and closed with wParam -1.
        dispatch(wm::kClose, static_cast<std::uintptr_t>(-1), 0);
    }
    return window_.closeCode();
}

// The handler gets the destroy message first. The handle is then retired, which drops messages
// still queued for the window and answers their senders with 0. Last, NcDestroy is dispatched
// directly, since no handle reaches the window any more.
void HeadlessNativeWindow::destroy() {
    if (!alive_) return;
    dispatch(wm::kDestroy, 0, 0);
    alive_ = false;
    visible_ = false;
    if (messages_) {
        {
            std::lock_guard lock(state().mutex);
            state().windows.erase(messages_->handle().native);
        }
        messages_->retire();
    }
    dispatch(wm::kNcDestroy, 0, 0);
}

int HeadlessNativeWindow::systemDpi() const {
    std::lock_guard lock(state().mutex);
    return state().systemDpi;
}

namespace headless {

// The empty class is the one that matches any window class.
void onNextModal(std::function<void(WindowImplBase&)> script) { onNextModal(L"", std::move(script)); }

void onNextModal(std::wstring_view windowClass, std::function<void(WindowImplBase&)> script) {
    std::lock_guard lock(state().mutex);
    state().scripts.push_back(Script{std::wstring(windowClass), std::move(script)});
}

void clearModalScripts() {
    std::lock_guard lock(state().mutex);
    state().scripts.clear();
}

int pendingModalScripts() {
    std::lock_guard lock(state().mutex);
    return static_cast<int>(state().scripts.size());
}

void setModalTimeLimit(std::chrono::milliseconds limit) {
    std::lock_guard lock(state().mutex);
    state().limit = limit;
}

int takeModalTimeouts() {
    std::lock_guard lock(state().mutex);
    // Returns the count and resets it to zero.
    return std::exchange(state().timeouts, 0);
}

void setSystemDpi(int dpi) {
    std::lock_guard lock(state().mutex);
    state().systemDpi = dpi;
}

}  // namespace headless

}  // namespace pos::tk

/*
 * Owns a paint manager, a delivery gate and a backend native window that is made by create(); the
 * backend's create message runs onCreate, which loads the layout and calls initWindow. Every
 * backend message enters handleMessage. There messageHandler sees it first, then the base handles
 * close, final destroy, system commands and keys, then handleCustomMessage and a DPI change. The
 * gate closes on destroy and at the object's end, so workers holding a GatedWindow stop posting
 * before the handle is freed.
 */
#include "toolkit/window/window_impl_base.h"

#include "base/text.h"
#include "toolkit/controls/container.h"
#include "toolkit/layout/dialog_builder.h"
#include "toolkit/window/system_messages.h"

namespace pos::tk {

WindowImplBase::WindowImplBase(ResourceManager& resources) : manager_(resources) {}

WindowImplBase::~WindowImplBase() {
    // Messages of the dying window reach no hook of a destroyed subclass.
    dying_ = true;
    // The gate closes before the native window is destroyed, so workers posting through it are
    // refused while the handle still exists.
    gate_->close();
    if (native_ && native_->isAlive()) native_->destroy();
    manager_.removeNotifier(this);
    // The controls go before the backend window: their native stand-ins
    // and timers belong to it.
    manager_.attachRoot(nullptr);
    native_.reset();
}

bool WindowImplBase::create(WindowHandle owner, std::wstring_view name, std::uint32_t style, std::uint32_t exStyle,
                            int x, int y, int cx, int cy) {
    // A live window is never made twice: the call returns false and leaves the existing window as
    // it was.
    if (native_ && native_->isAlive()) return false;
    // A window made again: the old tree's stand-ins belong to the old window.
    if (native_) {
        manager_.attachRoot(nullptr);
        native_.reset();
    }
    owner_ = owner;
    // Closing the old gate cuts off workers that hold the previous window's GatedWindow; the fresh
    // gate belongs only to the new handle.
    gate_->close();
    gate_ = DeliveryGate::make();
    native_ = createNativeWindow(*this);
    if (!native_) return false;
    // Origin plus size becomes edges: x=10, y=20, cx=300, cy=200 gives {10, 20, 310, 220}.
    return native_->create(owner, getWindowClassName(), name, style, exStyle, Rect{x, y, x + cx, y + cy});
}

void WindowImplBase::onCreate() {
    // Runs inside the backend's create message, after native_ was assigned, so handle() and host()
    // already refer to the new window.
    manager_.init(native_->handle(), &native_->host());
    manager_.addNotifier(this);
    manager_.setDpi(native_->systemDpi());
    std::unique_ptr<Control> root =
        DialogBuilder::create(getSkinFile(), manager_, [this](std::wstring_view cls) { return createControl(cls); });
    // A missing or broken layout still gives a window that works.
    if (!root) root = std::make_unique<VerticalLayout>();
    manager_.attachRoot(std::move(root));
    const Size size = manager_.look().size;
    // The layout's size replaces the caller's only when both sides are positive; the top-left
    // corner stays and the sides pass through manager_.scale.
    if (size.cx > 0 && size.cy > 0) {
        Rect r = native_->windowRect();
        r.right = r.left + manager_.scale(size.cx);
        r.bottom = r.top + manager_.scale(size.cy);
        native_->setWindowRect(r, false);
    }
    initWindow();
    manager_.sendNotify(manager_.root(), notify::kWindowInit);
}

void WindowImplBase::centerWindow() {
    if (!isAlive()) return;
    const Rect area = native_->centreArea(owner_);
    const Rect r = native_->windowRect();
    // For example, an area with left 0 and width 1920 and a window 400 wide gives x = 0 + 1520 / 2
    // = 760; a window wider than the area gets a negative offset.
    const int x = area.left + (area.width() - r.width()) / 2;
    const int y = area.top + (area.height() - r.height()) / 2;
    native_->setWindowRect(Rect{x, y, x + r.width(), y + r.height()}, false);
}

// Returns -1 without a live window; otherwise runModal returns after the window closes, and
// closeCode_ holds the code the kClose handling stored.
int WindowImplBase::showModal() {
    if (!isAlive()) return -1;
    modal_ = true;
    native_->runModal();
    modal_ = false;
    return closeCode_;
}

void WindowImplBase::showWindow(bool show, bool activate) {
    if (isAlive()) native_->show(show, activate);
}

// The code travels in wParam; handleMessage's kClose case stores it in closeCode_ before
// destroying the window.
void WindowImplBase::close(int code) { postMessage(wm::kClose, static_cast<std::uintptr_t>(code), 0); }

std::intptr_t WindowImplBase::sendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return tk::sendMessage(handle(), message, wParam, lParam);
}

bool WindowImplBase::postMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return tk::postMessage(handle(), message, wParam, lParam);
}

// Without a backend window the handle is null, which tk::sendMessage answers with 0.
WindowHandle WindowImplBase::handle() const { return native_ ? native_->handle() : WindowHandle{}; }

bool WindowImplBase::isAlive() const { return native_ && native_->isAlive(); }

void WindowImplBase::notify(Notification& n) {
    if (n.is(notify::kClick)) onClick(n);
    manager_.routeToVirtualWindow(n);
}

void WindowImplBase::onClick(Notification& n) {
    if (n.senderIs(L"closebtn")) close(0);
    else if (n.senderIs(L"minbtn") && native_) native_->minimize();
}

std::intptr_t WindowImplBase::handleCustomMessage(std::uint32_t, std::uintptr_t, std::intptr_t, bool& handled) {
    handled = false;
    return 0;
}

std::intptr_t WindowImplBase::messageHandler(std::uint32_t, std::uintptr_t, std::intptr_t, bool& handled) {
    handled = false;
    return 0;
}

std::intptr_t WindowImplBase::onSysCommand(std::uint32_t, std::uintptr_t, std::intptr_t, bool& handled) {
    handled = false;
    return 0;
}

bool WindowImplBase::responseDefaultKeyEvent(unsigned key) {
    // Escape closes only a modal window; for a modeless one the key is left unconsumed.
    if (key == wm::kKeyEscape && modal_) {
        close(0);
        return true;
    }
    return false;
}

void WindowImplBase::applyDpiChange(std::uintptr_t wParam, std::intptr_t lParam) {
    // The new DPI is the low word of wParam: 0x00900090 gives 144.
    manager_.setDpi(static_cast<int>(wParam & 0xFFFF));
    // lParam: the suggested window rectangle, four 32-bit edges.
    if (lParam) native_->setWindowRect(*reinterpret_cast<const Rect*>(lParam), false);
}

std::intptr_t WindowImplBase::handleMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                            bool& handled) {
    handled = false;
    // Workers post through the gate: from here the handle is not theirs.
    if (message == wm::kDestroy) gate_->close();
    if (message == wm::kCreate) {
        onCreate();
        handled = true;
        return 0;
    }
    // Once the destructor has begun, every message except create returns 0 unhandled, so no
    // overridden hook runs.
    if (dying_) return 0;
    if (message == wm::kFreeDiscarded) {
        manager_.freeDiscarded();
        handled = true;
        return 0;
    }
    // When messageHandler sets handled, the base's own close, key and DPI handling are all
    // skipped.
    std::intptr_t result = messageHandler(message, wParam, lParam, handled);
    if (handled) return result;
    switch (message) {
        case wm::kClose:
            closeCode_ = static_cast<int>(wParam);
            native_->destroy();
            handled = true;
            return 0;
        case wm::kNcDestroy:
            // handled stays false, so the backend's default processing of the final message still
            // runs.
            onFinalMessage();
            return 0;
        case wm::kSysCommand:
            result = onSysCommand(message, wParam, lParam, handled);
            if (handled) return result;
            break;
        case wm::kKeyDown:
            if (responseDefaultKeyEvent(static_cast<unsigned>(wParam))) {
                handled = true;
                return 0;
            }
            break;
        default:
            break;
    }
    // Reached by messages that neither messageHandler nor the cases above took; a DPI change is
    // applied only when this hook leaves it.
    result = handleCustomMessage(message, wParam, lParam, handled);
    if (handled) return result;
    if (message == wm::kDpiChanged) {
        applyDpiChange(wParam, lParam);
        handled = true;
        return 0;
    }
    return 0;
}

}  // namespace pos::tk

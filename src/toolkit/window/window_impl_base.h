// The base of every skinned window. A window names its class and its layout,
// is created with an owner, style, extended style and rectangle (the
// layout's size wins), and reports what happens through overridable hooks:
// initWindow after the layout is loaded, notify / onClick for the controls'
// notifications, handleCustomMessage for its own messages, messageHandler
// for any message first, onSysCommand, the key filter and onFinalMessage.
//
// Messages reach a window on the thread that created it. Sends from other
// threads wait until that thread has handled them; close() is posted, so a
// worker may close a window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/controls/control.h"
#include "formats/resources/resource_manager.h"
#include "toolkit/window/gated_window.h"
#include "toolkit/window/native_window.h"
#include "toolkit/window/notification.h"
#include "toolkit/window/paint_manager.h"
#include "toolkit/window/window_handle.h"

namespace pos::tk {

class WindowImplBase : public NotifyReceiver {
public:
    explicit WindowImplBase(ResourceManager& resources);
    ~WindowImplBase() override;
    WindowImplBase(const WindowImplBase&) = delete;
    WindowImplBase& operator=(const WindowImplBase&) = delete;

    // Creates the window and loads its layout. False when the backend could
    // not make a window; a missing or broken layout still makes a window
    // (with an empty tree).
    [[nodiscard]] bool create(WindowHandle owner, std::wstring_view name, std::uint32_t style,
                              std::uint32_t exStyle, int x = 0, int y = 0, int cx = 0, int cy = 0);
    // Centres the window over its owner (or the work area without one).
    void centerWindow();
    // Shows the window and runs it modally; returns its close code.
    int showModal();
    void showWindow(bool show = true, bool activate = true);
    // Closes with a code: posted, so it is safe from any thread and from
    // inside a notification handler.
    void close(int code = 0);
    // Synchronous send to this window, from any thread.
    std::intptr_t sendMessage(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    bool postMessage(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

    [[nodiscard]] WindowHandle handle() const;
    // This window for a worker: its handle behind a gate that closes when the
    // window starts to go (WM_DESTROY, or the object's end), before the
    // handle is freed. Each create makes a new gate.
    [[nodiscard]] GatedWindow gatedWindow() const { return GatedWindow(gate_, handle()); }
    [[nodiscard]] WindowHandle owner() const noexcept { return owner_; }
    [[nodiscard]] CPaintManagerUI& paintManager() noexcept { return manager_; }
    [[nodiscard]] bool isAlive() const;
    [[nodiscard]] bool isModal() const noexcept { return modal_; }
    [[nodiscard]] int closeCode() const noexcept { return closeCode_; }
    [[nodiscard]] NativeWindow* native() const noexcept { return native_.get(); }

    // --- hooks
    [[nodiscard]] virtual std::wstring getWindowClassName() const = 0;
    // A layout id of the resource map or an archive file.
    [[nodiscard]] virtual std::wstring getSkinFile() = 0;
    // Controls the toolkit doesn't know, for this window's layouts.
    [[nodiscard]] virtual std::unique_ptr<Control> createControl(std::wstring_view className) { return nullptr; }
    virtual void initWindow() {}
    // Every notification of the window's controls. The base sends "click" to
    // onClick and then routes the notification to its virtual window.
    void notify(Notification& n) override;
    // The base closes with 0 on "closebtn" and minimises on "minbtn".
    virtual void onClick(Notification& n);
    virtual std::intptr_t handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                              bool& handled);
    // Sees every message first.
    virtual std::intptr_t messageHandler(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                         bool& handled);
    virtual std::intptr_t onSysCommand(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                       bool& handled);
    // The window is gone; the object may not delete itself here (its owner holds it).
    virtual void onFinalMessage() {}
    // A key reaching the window; true when consumed. The base closes a modal
    // window with 0 on Escape.
    virtual bool responseDefaultKeyEvent(unsigned key);

    // --- from the backend
    std::intptr_t handleMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam, bool& handled);

private:
    void onCreate();
    void applyDpiChange(std::uintptr_t wParam, std::intptr_t lParam);

    CPaintManagerUI manager_;
    std::shared_ptr<DeliveryGate> gate_ = DeliveryGate::make();
    std::unique_ptr<NativeWindow> native_;
    WindowHandle owner_;
    int closeCode_ = 0;
    bool modal_ = false;
    bool dying_ = false;
};

}  // namespace pos::tk

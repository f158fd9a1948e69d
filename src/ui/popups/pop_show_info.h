// The pairing progress popup: starts the pairing worker when it opens and
// shows each step as a time-stamped line. The worker shares the pairing job
// and knows the popup only by its gated window: its lines and the port it
// finds wait in mailboxes the two share, announced by posted messages, and
// its close is posted too, so closing the popup while the worker sleeps
// between attempts is safe (nothing reaches the handle once the window goes,
// and the worker stops at its next look at `closing`).
#pragma once

#include <memory>
#include <string>

#include "app/app_context.h"
#include "base/mailbox.h"
#include "platform/clock.h"
#include "ui/popups/popup_window.h"

namespace pos {

// "HH:mm:ss.mmm-->text\n"
[[nodiscard]] std::wstring pairingInfoLine(const LocalTime& time, std::wstring_view text);

class CPopShowInfo final : public PopupWindow {
public:
    CPopShowInfo(PopupContext context, std::wstring pin, const BluetoothDeviceInfo& device);
    // A worker still running stops at its next look.
    ~CPopShowInfo() override;

    [[nodiscard]] std::wstring getWindowClassName() const override { return L"PopShowInfo"; }
    [[nodiscard]] std::wstring getSkinFile() override { return L"pop_show_info.xml"; }
    void initWindow() override;
    std::intptr_t handleCustomMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                      bool& handled) override;
    bool responseDefaultKeyEvent(unsigned key) override;

    bool createWindow(tk::WindowHandle owner) override;
    // The serial port the worker found ("COM5"); empty when none.
    [[nodiscard]] const std::wstring& serialPort() const noexcept { return port_; }
    // The job the worker shares (tests watch it end).
    [[nodiscard]] std::weak_ptr<BluetoothPairingJob> job() const { return job_; }

    // What the worker leaves for the popup's thread: stamped lines, the port.
    struct Mailboxes {
        Mailbox<std::wstring> lines;
        Mailbox<std::wstring> port;
    };

private:
    void appendLine(std::wstring_view text);
    void appendStamped(const std::wstring& line);

    std::shared_ptr<BluetoothPairingJob> job_ = std::make_shared<BluetoothPairingJob>();
    std::shared_ptr<Mailboxes> mail_ = std::make_shared<Mailboxes>();
    JobRunner::JobId pairingJob_ = JobRunner::kNoJob;  // stopped when the popup goes
    std::wstring port_;
    bool started_ = false;
    bool closing_ = false;
};

}  // namespace pos

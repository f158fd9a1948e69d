// The main window's test print reports through the window's thread: the
// send's worker leaves each box it would show in a mailbox and posts
// msg::kTestPrintAnswer through the window's delivery gate; the window shows
// the boxes it finds there, owned by itself, on its own thread. Once the
// window starts to go its gate is closed: nothing is posted, nothing shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/mailbox.h"
#include "toolkit/message_box.h"
#include "toolkit/window/gated_window.h"

namespace pos {

struct MailedBox {
    std::wstring text;
    std::wstring caption;
    std::uint32_t flags = 0;
};

using TestPrintAnswers = Mailbox<MailedBox>;

// The boxes a send's worker is given: it keeps them (and through them the
// mailbox) alive for as long as it runs.
class MailedBoxes final : public tk::MessageBoxes {
public:
    MailedBoxes(tk::GatedWindow window, std::shared_ptr<TestPrintAnswers> answers)
        : window_(std::move(window)), answers_(std::move(answers)) {}
    // Leaves the box for the window; 1 (OK), as the box would have answered.
    int show(tk::WindowHandle owner, const std::wstring& text, const std::wstring& caption,
             std::uint32_t flags) override;

private:
    tk::GatedWindow window_;
    std::shared_ptr<TestPrintAnswers> answers_;
};

}  // namespace pos

#include "ui/main_window/test_print_answers.h"

#include "ui/window_messages.h"

namespace pos {

int MailedBoxes::show(tk::WindowHandle, const std::wstring& text, const std::wstring& caption, std::uint32_t flags) {
    // Nothing is left for a window that is going: its gate is closed. The
    // box goes in under the gate, so the window finds it with the message.
    const auto& gate = window_.gate();
    if (!gate) return 1;
    (void)gate->deliver([&] {
        answers_->put(MailedBox{text, caption, flags});
        (void)tk::postMessage(window_.window(), msg::kTestPrintAnswer, 0, 0);
    });
    return 1;
}

}  // namespace pos

#include "ui/session_end.h"

#include "toolkit/window/system_messages.h"

namespace pos {

bool answerSessionEnd(Session& session, tk::WindowHandle window, std::wstring_view reason, std::uint32_t message,
                      std::uintptr_t wParam, std::intptr_t& result) {
    if (message == tk::wm::kQueryEndSession) {
        if (!session.sessionEndHeld()) return false;
        // The reason is what the user sees on the system's "waiting for
        // programs to close" screen; without it Windows still waits.
        (void)session.blockShutdown(window.native, reason);
        result = 0;  // FALSE: not now
        return true;
    }
    if (message != tk::wm::kEndSession) return false;
    // wParam TRUE: the session ends whatever was answered. The process may
    // end as soon as this returns, so it returns when the job is done.
    if (wParam != 0 && session.sessionEndHeld())
        (void)tk::pumpMessagesUntil([&session] { return !session.sessionEndHeld(); }, kSessionEndWaitMs);
    session.unblockShutdown(window.native);
    result = 0;
    return true;
}

}  // namespace pos

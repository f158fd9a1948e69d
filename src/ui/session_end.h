// A window's answer to the end of the user's session (logoff, shutdown,
// restart) while an install or removal job runs: Windows is asked to wait,
// with the reason it shows the user, and a session that ends all the same
// waits in the window until the job is at a safe end (the spooler running
// again), within the time Windows gives.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/session.h"
#include "toolkit/window/window_handle.h"

namespace pos {

// The longest the window waits in WM_ENDSESSION. Windows ends a process
// that still answers after its own wait (5 s by default, more where an
// administrator set it): this bounds only our side.
inline constexpr std::uint32_t kSessionEndWaitMs = 20000;

// For WM_QUERYENDSESSION and WM_ENDSESSION: true, with the window's answer
// in `result`, when the message was taken. While a session-end hold lives,
// WM_QUERYENDSESSION is refused with `reason` as the window's block reason;
// WM_ENDSESSION for a session that ends handles the thread's messages (the
// job still sends its lines) until no hold is left or the wait has passed.
// A session that goes on, or one that ends with no job, clears the reason.
bool answerSessionEnd(Session& session, tk::WindowHandle window, std::wstring_view reason, std::uint32_t message,
                      std::uintptr_t wParam, std::intptr_t& result);

}  // namespace pos

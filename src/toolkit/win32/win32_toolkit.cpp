#include "toolkit/win32/win32_toolkit.h"

#include "toolkit/win32/win32_native_window.h"
#include "platform/win32/windows_api.h"

namespace pos::tk {

namespace win32 {

int getMessageAlertable(MSG& message) {
    for (;;) {
        if (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return message.message == WM_QUIT ? 0 : 1;
        // Wakes for new input and for APCs queued to this thread; an APC
        // runs inside the wait, which then returns WAIT_IO_COMPLETION.
        ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_ALERTABLE | MWMO_INPUTAVAILABLE);
    }
}

}  // namespace win32

void Win32Toolkit::runMessageLoop() {
    MSG message{};
    while (win32::getMessageAlertable(message) > 0) {
        if (win32::preTranslateMessage(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void Win32Toolkit::shutdown() {}

}  // namespace pos::tk

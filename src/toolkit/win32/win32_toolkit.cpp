#include "toolkit/win32/win32_toolkit.h"

#include "toolkit/win32/win32_native_window.h"
#include "toolkit/win32/windows_api.h"

namespace pos::tk {

void Win32Toolkit::runMessageLoop() {
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (win32::preTranslateMessage(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void Win32Toolkit::shutdown() {}

}  // namespace pos::tk

/*
 * Shows the system message box; an owner handle that no longer names a window is replaced by none,
 * so the box still appears.
 */
#include "toolkit/win32/win32_message_boxes.h"

#include "platform/win32/windows_api.h"

namespace pos::tk::win32 {

int Win32MessageBoxes::show(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                            std::uint32_t flags) {
    HWND hwnd = static_cast<HWND>(owner.native);
    if (hwnd && !::IsWindow(hwnd)) hwnd = nullptr;
    return ::MessageBoxW(hwnd, text.c_str(), caption.c_str(), flags);
}

}  // namespace pos::tk::win32
